#pragma once

// The control-id counter behind the widgets' IDs, and the pool of IDs met while a project is
// read, whose largest value becomes the counter.

namespace pages::model {

class ID_manager {
public:
    // The counter becomes the value. Throws Iexception for a value of 0 or below ("the set
    // value could not be smaller than the 0 ") and for one below the counter ("the set value
    // could not be smaller than the current id pool value"); the counter then stays.
    static void Set_IDpool(int value);
    static int Get_IDpool();
};

class findbigelement {
public:
    static findbigelement& get_instance();

    // Adds the value (duplicates allowed); a negative value throws Iexception.
    void append(int value);
    // The largest value, or 0 when all are below 0; an empty list throws Iexception.
    int GetBiggest() const;
    // Empties the list (closing a project).
    void clear();

private:
    findbigelement() = default;
};

}  // namespace pages::model
