/*
 * Pins the conversions between UTF-8, UTF-16, named charsets and the ANSI code page. Malformed or
 * undefined input is expected to turn into U+FFFD, characters a target charset lacks into "?", and
 * an unknown charset into an empty result. The ANSI tests depend on LC_CTYPE, which is state of
 * the whole process, so they change it through a scoped helper.
 */
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace platform::text;

namespace {

// Puts LC_CTYPE to the given locale for the life of the object.
class CtypeLocale {
public:
    // The name is copied into a string at once, since a later setlocale call may overwrite the
    // storage behind the returned pointer.
    explicit CtypeLocale(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr))
    {
        // A failed call returns null and leaves the locale as it was; the test then decides
        // whether to fail or to skip.
        ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    // Also runs when ASSERT_TRUE or GTEST_SKIP leaves the test early, so later tests see the
    // former locale.
    ~CtypeLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

struct TextPair {
    std::string utf8;
    std::u16string utf16;
};

TEST(CodePage, Utf8AndUtf16RoundTrip)
{
    // A literal is split where a hex digit follows an escape, as "\x9Fe" would be read as one
    // escape. The last case gives its length because the zero byte would otherwise end the text.
    const TextPair cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         u"Gr\u00FC\u00DFe"},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair in UTF-16
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(CodePage, InvalidUtf8GivesOneReplacementPerBadByte)
{
    // C0 AF gives two marks, one per byte. E4 B8 before "A" also gives two, but the same bytes at
    // the end of the text give one together.
    const TextPair cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong "/"
        {"\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},  // an encoded surrogate
        {"\xE4\xB8"
         "A",
         u"\uFFFD\uFFFDA"},                                 // cut short inside the text
        {"ok\xE4\xB8", u"ok\uFFFD"},                        // cut short at the end: one
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
}

TEST(CodePage, LoneSurrogatesBecomeReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a" + replacement + "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xDC00)), "a" + replacement);
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800)), "a" + replacement);
}

TEST(CodePage, SingleByteCodePages)
{
    EXPECT_EQ(CharsetToUtf16("\xE4\xFC", "ISO-8859-1"), u"\u00E4\u00FC");
    EXPECT_EQ(CharsetToUtf16("\x80", "CP1252"), u"\u20AC");
    EXPECT_EQ(Utf16ToCharset(u"\u20AC", "CP1252"), "\x80");
    // A byte the code page does not define.
    EXPECT_EQ(CharsetToUtf16("a\x81", "CP1252"), u"a\uFFFD");
    // Characters the code page lacks become the default character, U+FFFD included.
    EXPECT_EQ(Utf16ToCharset(u"\u00E4\u4E2D\uFFFDz", "ISO-8859-1"), "\xE4??z");
}

TEST(CodePage, MultiByteCodePage)
{
    EXPECT_EQ(Utf16ToCharset(u"\u4E2D\u6587", "GBK"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(CharsetToUtf16("\xD6\xD0\xCE\xC4", "GBK"), u"\u4E2D\u6587");
    // The lead byte CE has lost its second byte and becomes one U+FFFD after the intact first
    // character.
    EXPECT_EQ(CharsetToUtf16("\xD6\xD0\xCE", "GBK"), u"\u4E2D\uFFFD");
}

TEST(CodePage, UnknownCharsetGivesEmptyResult)
{
    EXPECT_EQ(CharsetToUtf16("abc", "NO-SUCH-CHARSET"), u"");
    EXPECT_EQ(Utf16ToCharset(u"abc", "NO-SUCH-CHARSET"), "");
}

TEST(CodePage, CLocaleIsTakenAsUtf8SoNoByteIsLost)
{
    CtypeLocale locale("C");
    ASSERT_TRUE(locale.ok());
    EXPECT_EQ(AnsiCodePage(), "UTF-8");
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE4\xB8\xAD";
    EXPECT_EQ(AnsiToUtf8(text), text);
    EXPECT_EQ(Utf8ToAnsi(text), text);
    EXPECT_EQ(AnsiToUtf16(text), u"Gr\u00FC\u00DFe \u4E2D");
    EXPECT_EQ(Utf16ToAnsi(u"Gr\u00FC\u00DFe \u4E2D"), text);
}

TEST(CodePage, Utf8LocaleIsTheAnsiCodePage)
{
    CtypeLocale locale("C.UTF-8");
    if (!locale.ok())
        GTEST_SKIP() << "C.UTF-8 locale not installed";
    EXPECT_EQ(AnsiCodePage(), "UTF-8");
    EXPECT_EQ(AnsiToUtf16("\xE6\x96\x87"), u"\u6587");
    EXPECT_EQ(Utf16ToAnsi(u"\u6587"), "\xE6\x96\x87");
    // Even with UTF-8 on both sides the text is not simply copied: the stray FF comes out as an
    // encoded U+FFFD.
    EXPECT_EQ(AnsiToUtf8("a\xFF"), "a\xEF\xBF\xBD");
}

}  // namespace
