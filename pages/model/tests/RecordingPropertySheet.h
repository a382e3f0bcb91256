#pragma once

#include "pages/model/PropertySheet.h"

#include <string>
#include <vector>

namespace pages::model::testing {

// A property sheet that writes down each call: "RemoveAll" and "Add <label>" for every
// top-level item, and keeps the items like the plain sheet.
class RecordingPropertySheet : public PropertySheet {
public:
    void RemoveAll() override
    {
        calls.push_back("RemoveAll");
        PropertySheet::RemoveAll();
    }
    void AddProperty(PropertyItem item) override
    {
        calls.push_back("Add " + item.label);
        PropertySheet::AddProperty(std::move(item));
    }

    std::vector<std::string> calls;
};

}  // namespace pages::model::testing
