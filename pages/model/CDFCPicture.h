#pragma once

// The picture widget: a picture file the user chose, or a plain colour.

#include "pages/model/CDFCStatic.h"

#include <string>

namespace pages::model {

class CDFCPicture : public CDFCStatic {
public:
    CDFCPicture();

    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;
    void Draw(platform::ui::Canvas& canvas) override;
    void CloneFrom(const CDFCControl& other) override;
    int WriteXml(platform::xml::XmlElement& parent) override;
    int ReadXml(const platform::xml::XmlElement* element) override;
};

// Every field the project file keeps for a picture or video area, for undo copies.
void CopyPictureFields(CDFCStatic& target, const CDFCStatic& source);

}  // namespace pages::model
