/*
 * Guards the control-id counter and collects ids to find the largest. Neither class holds data:
 * the counter and the list live in Project(), so CreateByType advances the same counter that
 * Set_IDpool checks.
 */
#include "pages/model/IdPool.h"

#include "pages/model/Iexception.h"
#include "pages/model/ProjectState.h"

namespace pages::model {

void ID_manager::Set_IDpool(int value)
{
    if (value <= 0) {
        throw Iexception("the set value could not be smaller than the 0 ", "ID_manager::Set_IDpool(int pIDcounts)");
    }
    // The counter may stay or rise but not go back: at 12, a value of 11 throws and 12 passes.
    if (value < Project().controlIdCounter) {
        throw Iexception("the set value could not be smaller than the current id pool value",
                         "ID_manager::Set_IDpool(int pIDcounts)");
    }
    Project().controlIdCounter = value;
}

int ID_manager::Get_IDpool()
{
    return Project().controlIdCounter;
}

findbigelement& findbigelement::get_instance()
{
    static findbigelement instance;
    return instance;
}

void findbigelement::append(int value)
{
    if (value < 0) {
        throw Iexception("the enter should not smaller than 0 ", "findbigelement::append");
    }
    Project().idList.push_back(value);
}

int findbigelement::GetBiggest() const
{
    const std::vector<int>& list = Project().idList;
    if (list.empty()) {
        throw Iexception(" no element have been enter ", "");
    }
    // Starting at 0, the ids 3, 9, 5 give 9; a list of zeros gives 0, which Set_IDpool refuses.
    int biggest = 0;
    for (const int value : list) {
        if (value > biggest) {
            biggest = value;
        }
    }
    return biggest;
}

void findbigelement::clear()
{
    Project().idList.clear();
}

}  // namespace pages::model
