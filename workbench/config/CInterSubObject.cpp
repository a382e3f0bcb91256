#include "workbench/config/CInterSubObject.h"

void CInterSubObject_T::Draw(platform::ui::Canvas&) {}

void CInterSubObject_T::Save(platform::xml::XmlDocument*) {}

void CInterSubObject_T::MenuCommand(const TMenuItem&) {}

bool CSubObjectRelay_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    SetKind(kKindRelay);
    return true;
}

bool CInterSubCom_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    SetKind(kKindPort);
    return true;
}
