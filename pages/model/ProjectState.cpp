#include "pages/model/ProjectState.h"

namespace pages::model {

ProjectState& Project()
{
    static ProjectState state;
    return state;
}

DesignerState& Designer()
{
    static DesignerState state;
    return state;
}

}  // namespace pages::model
