/*
 * Decides whether an item may be dropped by cutting the accept string into fixed-width pieces and
 * turning them into integers. The full check goes through Parse, which reads the kind and then the
 * entries. The kind-only functions convert the first two characters and stop there. The two ways
 * can differ: "03abc" has kind 3 but is refused by the full check, because its entry is no number.
 */
#include "workbench/config/AcceptString.h"

#include "platform/text/NumberConversion.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kKindLength = 2;
constexpr std::size_t kEntryLength = 3;

std::optional<int> ToInt(std::string_view text)
{
    int value = 0;
    if (!platform::text::TryStrToInt(text, value)) {
        return std::nullopt;
    }
    return value;
}

// The kind and the entries; nothing when any of them is malformed.
struct ParsedAcceptString {
    int kind = 0;
    std::vector<int> entries;
};

std::optional<ParsedAcceptString> Parse(std::string_view text)
{
    const std::optional<int> kind = ToInt(text.substr(0, kKindLength));
    if (!kind) {
        return std::nullopt;
    }
    ParsedAcceptString parsed;
    parsed.kind = *kind;
    // The size test keeps the unsigned subtraction from wrapping on a text shorter than the kind.
    // The division drops an incomplete tail: "0300100" has five characters after the kind and
    // gives one entry.
    const std::size_t count = text.size() > kKindLength ? (text.size() - kKindLength) / kEntryLength : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<int> entry = ToInt(text.substr(kKindLength + i * kEntryLength, kEntryLength));
        if (!entry) {
            return std::nullopt;
        }
        parsed.entries.push_back(*entry);
    }
    return parsed;
}

}  // namespace

bool AcceptStringAccepts(std::string_view acceptStr, int kind, int number)
{
    const std::optional<ParsedAcceptString> parsed = Parse(acceptStr);
    if (!parsed || parsed->kind != kind) {
        return false;
    }
    for (int entry : parsed->entries) {
        if (entry == number) {
            return true;
        }
    }
    return false;
}

bool AcceptStringAcceptsKind(std::string_view acceptStr, int kind)
{
    const std::optional<int> accepted = ToInt(acceptStr.substr(0, kKindLength));
    return accepted && *accepted == kind;
}

void ApplyAcceptString(std::string_view acceptStr, ObjectMessage_T& message)
{
    // Data brings the kind in and takes the verdict out, so the message must be fresh: a second
    // call would compare OM_ACCEPT as a kind.
    if (AcceptStringAccepts(acceptStr, message.Data, message.Param)) {
        message.Data = OM_ACCEPT;
    }
}

int AcceptStringKind(std::string_view acceptStr)
{
    return ToInt(acceptStr.substr(0, kKindLength)).value_or(0);
}
