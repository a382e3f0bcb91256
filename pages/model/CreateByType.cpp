/*
 * Maps a numeric type code to a new, default-constructed widget and hands the caller sole
 * ownership through the unique_ptr.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCProgress.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/CDFCVedio.h"

namespace pages::model {

std::unique_ptr<CDFCControl> CDFCControl::CreateByType(int typeCode)
{
    // The counter goes up before the code is looked at, so an unknown code that ends up as a
    // CDFCStatic uses up a number too.
    ++Project().controlIdCounter;
    switch (typeCode) {
        case 0:
        case 1:
        case 12:
            return std::make_unique<CDFCButton>();
        case TypePicture:
            return std::make_unique<CDFCPicture>();
        case TypeProgress:
            return std::make_unique<CDFCProgress>();
        case TypeForm:
            return std::make_unique<CDFCForm>();
        case TypeSubpage:
            return std::make_unique<CDFCSubpage>();
        case TypeVideo:
            return std::make_unique<CDFCVedio>();
        default:
            return std::make_unique<CDFCStatic>();
    }
}

}  // namespace pages::model
