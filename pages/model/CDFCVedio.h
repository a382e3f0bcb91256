#pragma once

// The video area: marks where the panel plays video; the designer shows a fixed placeholder
// picture from the program folder over black.

#include "pages/model/CDFCStatic.h"

#include <string>

namespace pages::model {

class CDFCVedio : public CDFCStatic {
public:
    CDFCVedio();

    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;
    void CopyFrom(const CDFCControl& other, bool sizesOnly) override;
    void Draw(platform::ui::Canvas& canvas) override;
    void CloneFrom(const CDFCControl& other) override;
    int WriteXml(platform::xml::XmlElement& parent) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    // A text starting with ".\" names a file of the program folder; any other text, and one
    // with a ".." step that would leave the folder, leaves BkImage as it is.
    void ResolveImagePath(const std::string& text);
};

}  // namespace pages::model
