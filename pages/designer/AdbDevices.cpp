#include "pages/designer/AdbDevices.h"

#include "pages/designer/DesignerStrings.h"
#include "platform/ui/MessageBox.h"

namespace pages::designer {

std::string ParseAdbDevices(std::string_view answer)
{
    if (answer.empty()) {
        platform::ui::ShowMessageBox("parameter could not be null \r\nerror code: mk_127", BoxCaption(),
                                     platform::ui::MbOk);
        return {};
    }
    const std::size_t attached = answer.find("attached");
    if (attached == std::string_view::npos) {
        return {};
    }
    const std::size_t device = answer.find("device", attached + 1);
    if (device == std::string_view::npos) {
        return {};
    }
    // The name starts 12 characters after the heading's word; a "device" that comes sooner
    // (or a text that ends first) leaves nothing between the two.
    const std::size_t start = attached + 12;
    if (device <= start || start > answer.size()) {
        return {};
    }
    return std::string(answer.substr(start, device - start));
}

}  // namespace pages::designer
