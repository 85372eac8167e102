/*
 * Tests the reading, strict checking and writing of exchange text in the ISO 10303-21 form. Most
 * reading tests wrap a few instance lines in a complete exchange, parse it strictly and look at
 * the values that come out. The refusal tests run the strict check alone and look for a telling
 * piece of its message. The writer tests feed what was written back through the strict reader, so
 * the two sides hold each other to one grammar.
 */
#include "exchange/sxf/p21_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace exchange::sxf {
namespace {

const std::string kHeader =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('d'),'2;1');\nFILE_NAME('n','t',('a'),('o'),'p','s','');\n"
    "FILE_SCHEMA(('S'));\nENDSEC;\n";

// The text goes in verbatim, so each instance brings its own ';' and newline, and a faulty one
// reaches the parser unchanged.
std::string Data(const std::string& instances) { return kHeader + "DATA;\n" + instances + "ENDSEC;\nEND-ISO-10303-21;\n"; }

// A failed parse is reported but does not stop the caller, as gtest's ASSERT macros cannot be used
// in a function that returns a value. Callers should check sizes before they index.
P21Exchange Parse(const std::string& bytes, P21Strictness strictness = P21Strictness::kStrict) {
  P21Exchange exchange;
  std::string error;
  EXPECT_TRUE(ParseP21(bytes, strictness, &exchange, &error)) << error;
  return exchange;
}

TEST(P21Syntax, ReadsEveryKindOfValue) {
  const P21Exchange x = Parse(Data(
      "#1=A(1,-23,+4,1.,-2.5E-3,1.5E+2,'s',.T.,.ON_2.,\"3A\",#2,$,*,(1,(2,3)),(),LENGTH(2.),!USER(''));\n"
      "#2 = /* spaced */ B ( ) ;\n"));
  ASSERT_EQ(x.header.size(), 3u);
  EXPECT_EQ(x.header[1].keyword, "FILE_NAME");
  ASSERT_EQ(x.instances.size(), 2u);
  const auto& p = x.instances[0].records[0].parameters;
  using K = P21Value::Kind;
  // Only the top level counts: (1,(2,3)) is one parameter, and so is LENGTH(2.).
  ASSERT_EQ(p.size(), 17u);
  EXPECT_EQ(p[0], P21Value::Integer(1));
  EXPECT_EQ(p[1], P21Value::Integer(-23));
  EXPECT_EQ(p[2], P21Value::Integer(4));
  EXPECT_EQ(p[3], P21Value::Real(1));
  EXPECT_EQ(p[4], P21Value::Real(-2.5e-3));
  EXPECT_EQ(p[5], P21Value::Real(150));
  EXPECT_EQ(p[6], P21Value::String("s"));
  EXPECT_EQ(p[7], P21Value::Enumeration("T"));
  EXPECT_EQ(p[8], P21Value::Enumeration("ON_2"));
  // The digits between the quotes are kept as text, not turned into bytes.
  EXPECT_EQ(p[9].kind, K::kBinary);
  EXPECT_EQ(p[9].text, "3A");
  // A reference may point forward, since #2 is defined on the line after. The strict check refuses
  // one that is defined nowhere.
  EXPECT_EQ(p[10], P21Value::Reference(2));
  EXPECT_EQ(p[11].kind, K::kOmitted);
  EXPECT_EQ(p[12].kind, K::kDerived);
  EXPECT_EQ(p[13], P21Value::List({P21Value::Integer(1), P21Value::List({P21Value::Integer(2), P21Value::Integer(3)})}));
  EXPECT_EQ(p[14], P21Value::List({}));
  // A typed value holds its keyword in text and its argument in items. A user-defined keyword
  // keeps its '!'.
  EXPECT_EQ(p[15].kind, K::kTyped);
  EXPECT_EQ(p[15].text, "LENGTH");
  EXPECT_EQ(p[15].items, std::vector<P21Value>{P21Value::Real(2)});
  EXPECT_EQ(p[16].text, "!USER");
  EXPECT_EQ(x.instances[1].records[0].keyword, "B");
  EXPECT_EQ(x.instances[1].line, 9u);  // after the six lines of the header and DATA;
}

TEST(P21Syntax, ReadsComplexInstancesAndSeveralDataSections) {
  // The second section has parameters of its own, and its #2 refers to #1 in the first. Both
  // sections fill one list of instances, in file order.
  const std::string bytes = kHeader + "DATA;\n#1=(A(1)B('x'));\nENDSEC;\nDATA('second',('S'));\n#2=C(#1);\nENDSEC;\n"
                                      "END-ISO-10303-21;";
  const P21Exchange x = Parse(bytes);
  ASSERT_EQ(x.instances.size(), 2u);
  EXPECT_TRUE(x.instances[0].complex);
  ASSERT_EQ(x.instances[0].records.size(), 2u);
  EXPECT_EQ(x.instances[0].records[1].keyword, "B");
  EXPECT_EQ(x.instances[1].records[0].parameters[0], P21Value::Reference(1));
}

TEST(P21Syntax, DecodesTheStringEscapes) {
  struct Case {
    const char* encoded;
    const char* utf8;
  } cases[] = {
      {"'it''s'", "it's"},
      {"'a\\\\b'", "a\\b"},
      {"'\\X\\E9t\\X\\E9'", "été"},
      {"'\\S\\i'", "é"},                      // 0x80 + 'i' (0x69) = 0xE9 in ISO 8859-1
      {"'\\PB\\\\S\\9'", "š"},                // 0xB9 in ISO 8859-2
      {"'\\X2\\56F39762\\X0\\ A3'", "図面 A3"},
      {"'\\X4\\0001F600\\X0\\'", "😀"},
      {"'\\X2\\D83DDE00\\X0\\'", "😀"},       // a surrogate pair
      {"'line\r\nbreak'", "linebreak"},
      {"'\\N\\x\\F\\'", "x"},
      {"''", ""},
  };
  for (const Case& c : cases) {
    const P21Exchange x = Parse(Data(std::string("#1=A(") + c.encoded + ");\n"));
    ASSERT_EQ(x.instances.size(), 1u) << c.encoded;
    EXPECT_EQ(x.instances[0].records[0].parameters[0].text, c.utf8) << c.encoded;
  }
}

TEST(P21Syntax, TheLenientReadTakesRawCp932InStrings) {
  // "表" is 0x95 0x5C: its trail byte is no escape.
  const std::string bytes = Data("#1=A('\x95\x5C''s');\n");
  std::string error;
  // The same bytes must fail strictly and read leniently, so the lenient read cannot loosen the
  // check.
  EXPECT_FALSE(CheckP21Syntax(bytes, &error));
  const P21Exchange x = Parse(bytes, P21Strictness::kLenient);
  EXPECT_EQ(x.instances[0].records[0].parameters[0].text, "表's");
}

TEST(P21Syntax, TheStrictCheckRefusesWhatTheEncodingDoesNotAllow) {
  // The fault is a piece of the message that must appear, which shows that the input failed for
  // the intended reason. The integer of twenty nines is beyond even 64 bits, and the 200 nested
  // lists go past the depth the parser takes.
  struct Case {
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"ISO-10303-21;HEADER;ENDSEC;DATA;ENDSEC;END-ISO-10303-21;", "FILE_SCHEMA"},
      {kHeader, "DATA"},
      {"ISO-10303-21;\nHEADER;\nFILE_NAME('n','t',('a'),('o'),'p','s','');\nENDSEC;", "FILE_DESCRIPTION"},
      {kHeader + "END-ISO-10303-21;", "DATA 部がありません"},
      {Data("#1=A(#2);\n"), "#2"},
      {Data("#1=A();\n#1=B();\n"), "二度"},
      {Data("#1=line(1);\n"), "大文字"},
      {Data("#1=A(1)\n"), "';'"},
      {Data("#1=A('open);\n"), ""},
      {Data("#1=A('a\\qb');\n"), "\\"},
      {Data("#1=A('\\X2\\56F\\X0\\');\n"), "16 進"},
      {Data("#1=A('\\X2\\D83D\\X0\\');\n"), "サロゲート"},
      {Data("#1=A('\\X\\G1');\n"), "\\X\\"},
      {Data("#1=A('tab\there');\n"), "制御文字"},
      {Data("#1=A(1.E);\n"), "指数"},
      {Data("#1=A(.t.);\n"), "列挙"},
      {Data("#1=A(\"4F\");\n"), "バイナリ"},
      {Data("#1=A(99999999999999999999);\n"), "整数"},
      {Data("#1=A(1 2);\n"), "','"},
      {Data("A(1);\n"), "#"},
      {Data("#1=A(1);\n") + "junk", "後に文字"},
      {Data("#1=A(1); /* open\n"), ""},
      {kHeader.substr(0, kHeader.size() - 7) + "DATA;\n", ""},
      {"ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((#1),'2;1');\n", "参照"},
      {Data("#1=A(" + std::string(200, '(') + std::string(200, ')') + ");\n"), "入れ子"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CheckP21Syntax(c.bytes, &error)) << c.bytes;
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.fault), std::string::npos) << error << "\n" << c.bytes;
    // Each message must also carry the line marker, whatever the fault.
    EXPECT_NE(error.find(" 行: "), std::string::npos) << error;
  }
}

TEST(P21Syntax, EncodesRealsAsTheEncodingWritesThem) {
  // A real needs its point even before an exponent, so 1e-5 becomes 1.E-05. Negative zero and NaN
  // are both written as plain zero, which is why neither is in the round trip below.
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0."}, {-0.0, "0."}, {100, "100."}, {-2.5, "-2.5"}, {1e-5, "1.E-05"}, {1.5e300, "1.5E+300"},
               {0.1, "0.1"}, {std::nan(""), "0."}};
  for (const Case& c : cases) EXPECT_EQ(P21Writer::EncodeReal(c.value), c.text) << c.value;
  // Every written real reads back to the same double.
  for (double v : {0.1, 1.0 / 3, 123456.789, -1e-300, std::numeric_limits<double>::max(), 5e-324}) {
    const P21Exchange x = Parse(Data("#1=A(" + P21Writer::EncodeReal(v) + ");\n"));
    EXPECT_EQ(x.instances[0].records[0].parameters[0].real, v);
  }
}

TEST(P21Syntax, WrittenStringsHoldOnlyPrintableAsciiAndReadBackTheSame) {
  // Tab and newline have to be escaped: the strict check refuses a raw tab, and a raw line break
  // inside a string is dropped on reading.
  for (const char* text : {"plain", "it's a\\b", "図面 A3 表", "é😀x", "", "''\\\\", "tab\tand\nline"}) {
    const std::string encoded = P21Writer::EncodeString(text);
    // Bytes above 0x7F fail whether char is signed (negative) or unsigned (too large).
    for (char c : encoded) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << encoded;
    const P21Exchange x = Parse(Data("#1=A(" + encoded + ");\n"));
    EXPECT_EQ(x.instances[0].records[0].parameters[0].text, text) << encoded;
  }
  EXPECT_EQ(P21Writer::EncodeString("図a"), "'\\X2\\56F3\\X0\\a'");
}

TEST(P21Syntax, AWrittenExchangePassesTheCheckAndReadsBackTheSame) {
  std::string out;
  P21Writer w(&out);
  // The calls follow the order of the text: begin, header records, data, instances, end.
  // FILE_DESCRIPTION and FILE_SCHEMA cannot be left out, or the strict check would refuse the
  // result.
  w.Begin();
  w.HeaderRecord({"FILE_DESCRIPTION", {P21Value::List({P21Value::String("d")}), P21Value::String("2;1")}});
  w.HeaderRecord({"FILE_NAME", {P21Value::String("名前"), P21Value::String("t")}});
  w.HeaderRecord({"FILE_SCHEMA", {P21Value::List({P21Value::String("S")})}});
  w.BeginData();
  std::vector<P21Value> many;
  // Multiples of 1.25 are exact in binary, so they are written with few digits, from 0. to 123.75.
  for (int i = 0; i < 100; ++i) many.push_back(P21Value::Real(i * 1.25));
  P21Value typed;
  typed.kind = P21Value::Kind::kTyped;
  typed.text = "LENGTH";
  typed.items = {P21Value::Real(3)};
  const P21Record first{"POINTS", {P21Value::List(many), P21Value::Enumeration("T"), typed, P21Value{}}};
  const P21Record second{"USE", {P21Value::Reference(1), P21Value::String("x'y")}};
  w.Instance(1, first);
  w.Instance(2, second);
  w.End();
  std::string error;
  ASSERT_TRUE(CheckP21Syntax(out, &error)) << error << out;
  // Long records are broken into lines after commas.
  EXPECT_GT(std::count(out.begin(), out.end(), '\n'), 10);
  const P21Exchange x = Parse(out);
  ASSERT_EQ(x.instances.size(), 2u);
  // Records are compared rather than whole instances, because an instance also carries the line it
  // was read from.
  EXPECT_EQ(x.instances[0].records[0], first);
  EXPECT_EQ(x.instances[1].records[0], second);
  EXPECT_EQ(x.header[1].parameters[0].text, "名前");
}

}  // namespace
}  // namespace exchange::sxf
