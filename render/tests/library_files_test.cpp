/*
 * Checks the text format of light and material library files and the rules for saving and loading
 * them. A record becomes one line of tab-separated fields that begins with a field count, and
 * parsing changes an existing record in place, so what the line does not cover keeps its value.
 * Saving names the file after the record and may refuse or ask first; loading reads the line back
 * into the caller's record. Refusals are checked by the recorded message and by what is, or is
 * not, on the disk.
 */
#include "render/files/library_files.h"

#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/user_services.h"
#include "render/tests/render_test_support.h"

namespace render {
namespace {

using testing::TempFolder;

class LibraryFiles : public ::testing::Test {
 protected:
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  TempFolder folder;

  // The result of the read is dropped, so a missing file shows up as a mismatch in the caller's
  // comparison.
  std::string Read(const std::string& name) {
    std::string bytes;
    platform::ReadWholeFile(folder.path() / name, &bytes);
    return bytes;
  }
  // Gives an empty text when nothing was reported, so a missing message fails the comparison and
  // does not read past the list.
  std::string LastMessage() const {
    return services.messages.empty() ? "" : services.messages.back().text;
  }
};

TEST_F(LibraryFiles, DefaultLightLine) {
  LightRecord light;
  InitLight(&light);
  SetFieldText(light.Name, "abc");
  const std::string line = FormatLightLine(light);
  // The leading 25 counts the fields after it, from the flags to the last number, and does not
  // count itself.
  EXPECT_EQ(line.rfind("25\t0\tabc\t", 0), 0u) << line;
  EXPECT_EQ(line,
            "25\t0\tabc\t0\t0\t1\t1.000000\t255\t255\t255\t255\t255\t255\t0.000000\t0.000000\t"
            "0.000000\t0.000000\t1.000000\t1.000000\t-1.000000\t45.000000\t60.000000\t1.000000\t"
            "0.000000\t0.000000\t1.000000\r\n");

  ASSERT_TRUE(SaveLightLibrary(folder.path(), &light, true));
  EXPECT_EQ(Read("abc.lig"), line);
  LightRecord loaded;
  InitLight(&loaded);
  // A value the file cannot supply, so its survival shows that loading leaves this byte alone.
  loaded.Diffuse.Kind = 7;
  ASSERT_TRUE(LoadLightLibrary(folder.path() / "abc.lig", &loaded, true));
  EXPECT_EQ(loaded.Diffuse.Kind, 7) << "kind bytes are not stored";
  // Loading left the 7 in place, so the byte is set by hand before the whole records are compared.
  loaded.Diffuse.Kind = 2;
  EXPECT_FALSE(LightsDiffer(loaded, light));
}

TEST_F(LibraryFiles, TinyDoublesAndShortLines) {
  LightRecord light;
  InitLight(&light);
  // Six decimals turn 1e-7 into 0.000000, so it reads back as exactly 0. The 5 put into the other
  // record shows that the field was really parsed.
  light.Kl = 1e-7;
  LightRecord back;
  InitLight(&back);
  back.Kl = 5;
  ParseLightLine(FormatLightLine(light), &back);
  EXPECT_EQ(back.Kl, 0.0);
  EXPECT_NE(FormatLightLine(light).find("\t0.000000\t"), std::string::npos);

  struct Case {
    const char* line;
    int flags, kind;
    const char* name;
  };
  // The fields run flags, name, kind. In the third case a count of 2 covers the flags 9 and the
  // name x, so the 4 is not read and the kind stays 6. In the fifth, z1 has no leading number and
  // gives 0, while 2abc gives 2.
  const Case cases[] = {
      {"0\t9\tx\t4", 5, 6, "keep"},        // a count below 1 changes nothing
      {"nonsense", 5, 6, "keep"},          // so does no count
      {"2\t9\tx\t4", 9, 6, "x"},           // fields above the count are kept
      {"3\t9", 9, 0, ""},                  // missing fields up to the count are empty
      {"3\tz1\t\t2abc", 0, 2, ""},         // leading numbers, non-numbers 0
      {"99\t1\tn\t4\r\n", 1, 4, "n"},      // counts past the record are ignored
  };
  for (const Case& c : cases) {
    // A fresh record each time, with values unlike the defaults, so kept and overwritten fields
    // can be told apart.
    LightRecord l;
    InitLight(&l);
    l.Flags = 5;
    l.Kind = 6;
    SetFieldText(l.Name, "keep");
    ParseLightLine(c.line, &l);
    EXPECT_EQ(l.Flags, c.flags) << c.line;
    EXPECT_EQ(l.Kind, c.kind) << c.line;
    EXPECT_EQ(FieldText(l.Name), c.name) << c.line;
  }
}

TEST_F(LibraryFiles, MaterialLineOfTwentyOneFieldsKeepsThePictures) {
  MaterialRecord m;
  InitMaterial(&m);
  SetFieldText(m.Bump.Path, "C:\\b.bmp");
  m.Texture.On = 1;
  m.Alpha.MapFlags = 0x20;
  // The 0.3 before the final 1 is the 21st field. The two fields after it lie beyond the count, so
  // the texture switch and path must not be taken from them.
  std::string line = "21\t1\tglass\t1\t2\t3\t4\t5\t6\t7.5\t0.3\t8\t9\t10\t0.25\t0.5\t0\t1.5\t3\t"
                     "0.1\t0.2\t0.3\t1\tZ:\\ignored.bmp";
  ParseMaterialLine(line, &m);
  EXPECT_EQ(FieldText(m.Name), "glass");
  EXPECT_EQ(m.Specular.B, 6);
  EXPECT_EQ(m.Ambient, 0.3);
  EXPECT_EQ(m.CastsShadow, 0);
  EXPECT_EQ(m.ReservedC, 0.3);
  EXPECT_EQ(m.Texture.On, 1);
  EXPECT_EQ(m.Alpha.MapFlags, 0x20);
  EXPECT_EQ(FieldText(m.Bump.Path), "C:\\b.bmp");
  EXPECT_EQ(FieldText(m.Texture.Path), "");

  // Colour bytes keep their low 8 bits.
  ParseMaterialLine("3\t0\tx\t300", &m);
  // 300 is 256 + 44, so the byte holds 44.
  EXPECT_EQ(m.Diffuse.R, 300 & 0xFF);
}

TEST_F(LibraryFiles, MaterialPicturesRelativeToTheLibraryFolder) {
  std::filesystem::create_directories(folder.path() / "pics");
  // The stored form ends in a separator, which is why the relative part is appended directly.
  const std::string stored_folder = StoredFolderPath(folder.path());
  MaterialRecord m;
  InitMaterial(&m);
  SetFieldText(m.Name, "wood");
  SetFieldText(m.Texture.Path, stored_folder + "pics\\wood.bmp");
  m.Texture.On = 1;
  std::filesystem::create_directories(folder.path() / "mat");
  ASSERT_TRUE(SaveMaterialLibrary(folder.path() / "mat", &m, true));
  const std::string line = Read("mat/wood.mat");
  // Seen from the mat folder, the picture lies one level up and then down into pics.
  EXPECT_NE(line.find("\t1\t..\\pics\\wood.bmp\t"), std::string::npos) << line;
  EXPECT_EQ(FieldText(m.Texture.Path), stored_folder + "pics\\wood.bmp") << "caller's record kept";

  MaterialRecord loaded;
  InitMaterial(&loaded);
  ASSERT_TRUE(LoadMaterialLibrary(folder.path() / "mat" / "wood.mat", folder.path() / "mat",
                                  &loaded, true));
  // The relative path was resolved against the folder passed in, which gives back the full path of
  // the saved record.
  EXPECT_FALSE(MaterialsDiffer(loaded, m));
}

TEST_F(LibraryFiles, SavingRefusals) {
  LightRecord light;
  InitLight(&light);
  // The record has no name yet, so there is no file name to form; this has a message of its own.
  EXPECT_FALSE(SaveLightLibrary(folder.path(), &light, true));
  EXPECT_EQ(LastMessage(), platform::MessageText(48261));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  // Both kinds of separator are refused, and so is a bare parent folder, which contains none.
  for (const char* name : {"..\\..\\evil", "../evil", "a/b", ".."}) {
    services.Clear();
    SetFieldText(light.Name, name);
    EXPECT_FALSE(SaveLightLibrary(folder.path(), &light, true)) << name;
    EXPECT_EQ(LastMessage(), platform::MessageText(48251)) << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  // Where ../evil would have landed had the name been used as a path.
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "evil.lig"));

  services.Clear();
  EXPECT_FALSE(SaveLightLibrary(folder.path(), nullptr, true));
  // A null record is reported with the same text as an unusable name.
  EXPECT_EQ(LastMessage(), platform::MessageText(48251));
}

TEST_F(LibraryFiles, OverwriteIsAskedWhenWanted) {
  MaterialRecord m;
  InitMaterial(&m);
  SetFieldText(m.Name, "Stone");
  // Lower case on purpose: the record is named Stone, so the existing file must be found despite
  // the case.
  ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "stone.mat", "old"));

  services.QueueReply(platform::kIdNo);
  EXPECT_FALSE(SaveMaterialLibrary(folder.path(), &m, true));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, platform::MessageText(48454));
  // The answer No leaves the old bytes untouched.
  EXPECT_EQ(Read("stone.mat"), "old");

  services.QueueReply(platform::kIdYes);
  EXPECT_TRUE(SaveMaterialLibrary(folder.path(), &m, true));
  EXPECT_EQ(Read("stone.mat"), FormatMaterialLine(m)) << "the file of the same name in another case";
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Stone.mat"));

  services.Clear();
  // With the last argument false the existing file is replaced without a question.
  EXPECT_TRUE(SaveMaterialLibrary(folder.path(), &m, false));
  EXPECT_TRUE(services.messages.empty());

  LightRecord light;
  InitLight(&light);
  SetFieldText(light.Name, "lamp");
  ASSERT_TRUE(SaveLightLibrary(folder.path(), &light, true));
  services.QueueReply(platform::kIdNo);
  EXPECT_FALSE(SaveLightLibrary(folder.path(), &light, true));
  // Lights ask with a text of their own, not the one used for materials.
  EXPECT_EQ(LastMessage(), platform::MessageText(48250));
}

TEST_F(LibraryFiles, LoadingFailures) {
  LightRecord light;
  InitLight(&light);
  EXPECT_FALSE(LoadLightLibrary(folder.path() / "none.lig", &light, true));
  EXPECT_EQ(LastMessage(), platform::MessageText(48252));
  services.Clear();
  // The last argument decides whether the failure is told; the result is false either way.
  EXPECT_FALSE(LoadLightLibrary(folder.path() / "none.lig", &light, false));
  EXPECT_TRUE(services.messages.empty());

  ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "empty.mat", ""));
  MaterialRecord m;
  InitMaterial(&m);
  // An empty file holds no line to parse, so it counts as a failure and not as a record of
  // defaults.
  EXPECT_FALSE(LoadMaterialLibrary(folder.path() / "empty.mat", folder.path(), &m, true));
  EXPECT_FALSE(LoadMaterialLibrary(folder.path(), folder.path(), &m, true)) << "a folder";
  EXPECT_FALSE(LoadMaterialLibrary(folder.path() / "empty.mat", folder.path(), nullptr, true));

  // Binary rubbish is read as a line of rubbish: the record stays sound.
  ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "junk.lig",
                                            std::string("25\t\xFF\xFE\x00\t\t\t", 9)));
  // The 9 bytes are given with their length because one of them is a NUL, at which a plain C
  // string would end.
  EXPECT_TRUE(LoadLightLibrary(folder.path() / "junk.lig", &light, true));
  // The flags field starts with bytes that are no digits, so it reads as 0.
  EXPECT_EQ(light.Flags, 0);
}

}  // namespace
}  // namespace render
