#include "workbench/config/CRIOPort.h"

bool CRIOPort_T::Load(platform::xml::XmlDocument* doc)
{
    return CInterObject_T::Load(doc);
}
