/*
 * Joins a message and its place into one text and shows it on request; constructing the object
 * shows nothing, so whoever holds it must call Show.
 */
#include "pages/model/Iexception.h"

#include "pages/model/PageStrings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

namespace pages::model {

Iexception::Iexception(std::string message, std::string location)
    : m_message(std::move(message)), m_location(std::move(location))
{}

std::string Iexception::Text() const
{
    return m_message + "\r\n loacation: " + m_location;
}

void Iexception::Show() const
{
    platform::ui::ShowMessageBox(Text(), platform::ui::AppStrings().Get(IdsAppName),
                                 platform::ui::MbOk | platform::ui::MbIconExclamation);
}

}  // namespace pages::model
