// Tobrel: the touch-panel page player.
//
//   Tobrel [PROJECT]
//
// PROJECT is the Project.xml to play; without it, the project of the last run.

#include "pages/player/ui/CTobrelApp.h"
#include "platform/app/CommandLine.h"

int main(int argc, char** argv)
{
    const platform::app::ProgramUsage usage{
        "Tobrel",
        "The touch-panel page player of the room control suite.",
        {{"PROJECT",
          "the Project.xml of the page project to play; without one, the project of the last run "
          "(Tobrel.ini)"}},
        {"When Tobrel runs already, that player comes to the front and keeps its project."}};
    if (platform::app::AnswerHelpOrVersion(argc, argv, usage)) {
        return 0;
    }
    return pages::player::ui::RunTobrel(argc, argv);
}
