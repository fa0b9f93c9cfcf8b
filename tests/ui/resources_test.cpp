// What mpeg4switch.exe carries besides its dialog: version, manifest, icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "resource.h"
#include "run_program.h"
#include "test_files.h"
#include "version.h"

static std::string Program() { return BesideThisProgram("mpeg4switch"); }

TEST(Resources, VersionNamesTheProductInBothLanguages) {
  VersionInfo info = ReadVersionInfo(Program());
  ASSERT_TRUE(info.Found);
  const WORD numbers[] = {MPEG4SWITCH_VERSION_NUMBERS};
  EXPECT_EQ(info.FileVersionMS, (DWORD)MAKELONG(numbers[1], numbers[0]));
  EXPECT_EQ(info.FileVersionLS, (DWORD)MAKELONG(numbers[3], numbers[2]));
  EXPECT_EQ(info.FileType, (DWORD)VFT_APP);
  UINT length = 0;

  // The blocks are named by the languages and code pages the resource's
  // translation table lists: Russian and English, both in Unicode.
  struct Translation {
    WORD Language, CodePage;
  };
  Translation* table = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.Data.data(), "\\VarFileInfo\\Translation", (void**)&table, &length));
  ASSERT_EQ(length, 2 * sizeof(Translation));
  EXPECT_EQ(table[0].Language, 0x0419);
  EXPECT_EQ(table[1].Language, 0x0409);
  std::vector<std::string> blocks;
  for (UINT i = 0; i < length / sizeof(Translation); i++) {
    EXPECT_EQ(table[i].CodePage, 1200) << "Unicode";
    char block[9];
    snprintf(block, sizeof block, "%04X%04X", table[i].Language, table[i].CodePage);
    blocks.push_back(block);
  }

  std::string version = MPEG4SWITCH_VERSION;
  std::u16string version16(version.begin(), version.end());
  for (const std::string& name : blocks) {
    const char* block = name.c_str();
    SCOPED_TRACE(block);
    EXPECT_EQ(VersionString(info, block, "ProductName"), u"mpeg4switch");
    EXPECT_EQ(VersionString(info, block, "ProductVersion"), version16);
    EXPECT_EQ(VersionString(info, block, "FileVersion"), version16);
    EXPECT_EQ(VersionString(info, block, "OriginalFilename"), u"mpeg4switch.exe");
  }
  ASSERT_EQ(blocks, (std::vector<std::string>{"041904B0", "040904B0"}));
  EXPECT_EQ(VersionString(info, "041904B0", "FileDescription"),
            u"Смена кодека MPEG-4, объявленного в заголовке AVI-файла");
  EXPECT_EQ(VersionString(info, "040904B0", "FileDescription"),
            u"Switches the MPEG-4 codec an AVI file's header declares");
  EXPECT_EQ(VersionString(info, "041904B0", "LegalCopyright"),
            u"© 2026 разработчики mpeg4switch; лицензия MIT");
  EXPECT_EQ(VersionString(info, "040904B0", "LegalCopyright"),
            u"© 2026 the mpeg4switch developers; MIT licence");
}

class ProgramResources : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExA(Program().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module_);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  std::string Resource(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module_, name, type);
    if (!found) return "";
    const char* data = (const char*)LockResource(LoadResource(module_, found));
    return std::string(data, SizeofResource(module_, found));
  }
  HMODULE module_ = NULL;
};

// Without a manifest that asks for asInvoker, Windows Vista and later would
// virtualise writes to protected folders: a switch would land in a hidden
// copy while the dialog reported success.
TEST_F(ProgramResources, ManifestAsksToRunAsInvoker) {
  std::string manifest = Resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty()) << "no manifest";
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
            std::string::npos);
  // Windows 10 and 11, and Vista, the oldest that reads the list.
  EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
  EXPECT_NE(manifest.find("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), std::string::npos);
  // Drawn sharp at any display scale: the dialog is laid out in dialog units.
  EXPECT_NE(manifest.find(
                "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"),
            std::string::npos);
}

#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE Width, Height, Colors, Reserved;
  WORD Planes, BitCount;
  DWORD Bytes;
  WORD Id;
};
#pragma pack(pop)

TEST_F(ProgramResources, IconComesIn16_32And48Pixels) {
  std::string group = Resource(MAKEINTRESOURCEA(IDI_MPEG4SWITCH), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6u) << "no icon";
  WORD count;
  memcpy(&count, group.data() + 4, 2);
  ASSERT_EQ(group.size(), 6 + count * sizeof(IconGroupEntry));
  std::vector<int> sizes;
  for (WORD i = 0; i < count; i++) {
    IconGroupEntry entry;
    memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    EXPECT_EQ(entry.Width, entry.Height);
    sizes.push_back(entry.Width);
    EXPECT_FALSE(Resource(MAKEINTRESOURCEA(entry.Id), MAKEINTRESOURCEA(3)).empty());  // RT_ICON
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
}
