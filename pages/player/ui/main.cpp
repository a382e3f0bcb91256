#include "pages/player/ui/CTobrelApp.h"

int main(int argc, char** argv)
{
    return pages::player::ui::RunTobrel(argc, argv);
}
