/*
 * Keeps one project state and one designer state for the whole program, each built at its first
 * call and handed out by reference.
 */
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

void DesignerState::NoteUnreadablePicture(const std::string& picture, const std::string& widget,
                                          const std::string& fileReason, const std::string& pictureReason)
{
    const std::string& why = fileReason.empty() ? pictureReason : fileReason;
    // With both reasons empty the entry stops after the widget, as in "a.png (button)", with no
    // colon.
    m_unreadablePictures.push_back(picture + " (" + widget + ")" + (why.empty() ? std::string() : ": " + why));
}

}  // namespace pages::model
