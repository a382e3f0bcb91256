#pragma once

// The error record the designer throws by value when a routine refuses its input; the
// catching handler shows it with Show and carries on.

#include <string>

namespace pages::model {

class Iexception {
public:
    Iexception(std::string message, std::string location);

    const std::string& Message() const { return m_message; }
    const std::string& Location() const { return m_location; }

    // message + "\r\n loacation: " + location
    std::string Text() const;

    // Shows Text() in a message box with the exclamation icon and an OK button, captioned
    // with the application's name (string 57344).
    void Show() const;

private:
    std::string m_message;
    std::string m_location;
};

}  // namespace pages::model
