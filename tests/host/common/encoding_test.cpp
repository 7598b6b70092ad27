// The inner encoding against UTF-16 and UTF-8: Windows-1250 where it has the
// character, escapes where it has not, and the way back unchanged.
#include "../../../common/encoding.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

typedef std::u16string Wide;

static std::string Inner(const Wide& wide) {
  Text text{};
  AppendWide(text, reinterpret_cast<const uint16_t*>(wide.data()), wide.size());
  std::string inner(TextBytes(text), text.length);
  TextRelease(text);
  return inner;
}

static Wide Outer(const std::string& inner) {
  uint16_t* units = NewWide(inner.c_str());
  Wide wide(reinterpret_cast<const char16_t*>(units));
  free(units);
  return wide;
}

static std::string Utf8Of(const std::string& inner) {
  Text text{};
  AppendAsUtf8(text, TextView{inner.data(), inner.size()});
  std::string utf8(TextBytes(text), text.length);
  TextRelease(text);
  return utf8;
}

struct UnitCase {
  const char* name;
  Wide wide;
  std::string inner;  // bytes as the logic holds them
  std::string utf8;
};

static void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.name; }

class Units : public testing::TestWithParam<UnitCase> {};

TEST_P(Units, GoInAndOutUnchanged) {
  const UnitCase& c = GetParam();
  EXPECT_EQ(Inner(c.wide), c.inner);
  EXPECT_EQ(Outer(c.inner), c.wide);
  EXPECT_EQ(Utf8Of(c.inner), c.utf8);
  Text decoded{};
  EXPECT_EQ(AppendUtf8(decoded, c.utf8.data(), c.utf8.size()), c.utf8.size());
  EXPECT_EQ(std::string(TextBytes(decoded), decoded.length), c.inner);
  TextRelease(decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Units,
    testing::Values(UnitCase{"Ascii", u"C:\\a b.txt", "C:\\a b.txt", "C:\\a b.txt"},
                    UnitCase{"CzechLetters", u"Příliš žluťoučký kůň", "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2",
                             u8"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148"},
                    UnitCase{"QuotesAndDashOfTheTexts", u"\u201EA\u201C \u2013 \u2026",
                             "\x84"
                             "A\x93 \x96 \x85",
                             u8"\u201EA\u201C \u2013 \u2026"},
                    UnitCase{"Cyrillic", u"C:\\Пётр",
                             "C:\\\x81"
                             "041F\x81"
                             "0451\x81"
                             "0442\x81"
                             "0440",
                             u8"C:\\\u041F\u0451\u0442\u0440"},
                    UnitCase{"TheEscapeBytesOwnUnit", u"\u0081",
                             "\x81"
                             "0081",
                             u8"\u0081"},
                    UnitCase{"UnassignedBytesKeepTheirControlCharacters", u"\u0083\u0098", "\x83\x98",
                             u8"\u0083\u0098"},
                    UnitCase{"BeyondTheBasicPlane", u"\U0001F600",
                             "\x81"
                             "D83D\x81"
                             "DE00",
                             u8"\U0001F600"},
                    UnitCase{"LatinLettersWindows1250Lacks", u"\u00E0\u00F1",
                             "\x81"
                             "00E0\x81"
                             "00F1",
                             u8"\u00E0\u00F1"}));

TEST(Units, AnEscapeWithoutFourDigitsIsTheByteAlone) {
  // Only the Win32 layer writes escapes; a bare 0x81 from elsewhere stays one
  // character, and so does one cut short at the end.
  EXPECT_EQ(Outer("\x81"
                  "12x"),
            (Wide{u'\u0081', u'1', u'2', u'x'}));
  EXPECT_EQ(Outer("a\x81"
                  "00E"),
            (Wide{u'a', u'\u0081', u'0', u'0', u'E'}));
  EXPECT_TRUE(
      HasEscapes(ViewOf("C:\\\x81"
                        "041F")));
  EXPECT_FALSE(HasEscapes(ViewOf("P\xF8\xEDli\x9A")));
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
  std::string inner;  // what decoding gives
  size_t consumed;
};

static void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }

class Utf8Input : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Input, IsJudgedAndDecoded) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(IsValidUtf8(c.bytes.data(), c.bytes.size(), true), c.valid);
  // At the end of the data a cut sequence is no UTF-8.
  EXPECT_EQ(IsValidUtf8(c.bytes.data(), c.bytes.size(), false), c.valid && c.consumed == c.bytes.size());
  Text text{};
  EXPECT_EQ(AppendUtf8(text, c.bytes.data(), c.bytes.size()), c.consumed);
  EXPECT_EQ(std::string(TextBytes(text), text.length), c.inner);
  TextRelease(text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Input,
    testing::Values(Utf8Case{"Empty", "", true, "", 0},
                    // Windows-1250 Czech is seldom valid UTF-8: a letter's byte is followed by a plain one.
                    Utf8Case{"Windows1250Czech", "V\xFDplata", false,
                             "V\x81"
                             "FFFDplata",
                             7},
                    Utf8Case{"CutAtTheEndIsLeftForTheNextBlock", "ab\xC5", true, "ab", 2},
                    Utf8Case{"CutFourByteSequence", "\xF0\x9F\x98", true, "", 0},
                    Utf8Case{"OverlongSlash", "\xC0\xAF", false,
                             "\x81"
                             "FFFD\x81"
                             "FFFD",
                             2},
                    Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false,
                             "\x81"
                             "FFFD\x81"
                             "FFFD\x81"
                             "FFFD",
                             3},
                    Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", false,
                             "\x81"
                             "FFFD\x81"
                             "FFFD\x81"
                             "FFFD",
                             3},
                    Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", false,
                             "\x81"
                             "FFFD\x81"
                             "FFFD\x81"
                             "FFFD\x81"
                             "FFFD",
                             4},
                    Utf8Case{"ContinuationAlone",
                             "a\x80"
                             "b",
                             false,
                             "a\x81"
                             "FFFDb",
                             3}));

// Long texts of mixed characters decode to the sum of their characters
// wherever each falls against the eight-byte steps of the decoding, a cut
// character at the end left over.
TEST(Utf8Input, MixedTextsDecodeCharacterByCharacter) {
  struct Piece {
    std::string utf8, inner;
  };
  const Piece pieces[] = {
      {"a", "a"},
      {" ", " "},
      {"\xC3\xBA", "\xFA"},  // ú
      {"\xC5\x99", "\xF8"},  // ř
      {"\xD0\x94",
       "\x81"
       "0414"},  // Д
      {"\xC2\x81",
       "\x81"
       "0081"},                  // U+0081, the escape byte's own number
      {"\xE2\x82\xAC", "\x80"},  // €
      {"\xF0\x9F\x98\x80",
       "\x81"
       "D83D\x81"
       "DE00"},  // an emoji, as two surrogates
      {"\x80",
       "\x81"
       "FFFD"},  // a continuation alone
      {"\xC3"
       "a",
       "\x81"
       "FFFDa"},  // a lead without its continuation
      {std::string(1, '\0'), std::string(1, '\0')},
  };
  const std::string cuts[] = {"", "\xC3", "\xE2\x82", "\xF0\x9F\x98"};
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string utf8, inner;
    for (size_t n = random() % 40; n > 0; --n) {
      // Mostly plain letters, as in Czech text.
      const Piece& piece = random() % 3 ? pieces[random() % 2] : pieces[random() % (sizeof pieces / sizeof *pieces)];
      utf8 += piece.utf8;
      inner += piece.inner;
    }
    const std::string& cut = cuts[random() % 4];
    // Exactly as long as the text, so that a read past its end is caught.
    std::string whole = utf8 + cut;
    std::vector<char> bytes(whole.begin(), whole.end());
    Text text{};
    EXPECT_EQ(AppendUtf8(text, bytes.data(), bytes.size()), utf8.size());
    EXPECT_EQ(std::string(TextBytes(text), text.length), inner) << testing::PrintToString(whole);
    TextRelease(text);
    if (HasFailure()) break;
  }
}
