// The shader text handed to GL: read by file id through the text layer, comment lines dropped,
// every line ended with CR LF; a missing source is named.
#include "framework/myshader.h"

#include <filesystem>

#include "framework/textfile.h"
#include "support/krtest.h"

namespace {

constexpr int32_t SHADERFILE = 28;  // the shader folder's entry in the game's table

struct ShaderFolder : ::testing::Test {
    TempDir dir;
    FILETYP files[SHADERFILE + 1];
    void SetUp() override {
        files[SHADERFILE].DIRNAME = "shader";
        files[SHADERFILE].FNAME = "*.txt";
        TEXT_INIT(files, SHADERFILE + 1);
        text_retry_attempts = 1;
    }
    void TearDown() override { reset_textfile(); }
};

TEST_F(ShaderFolder, LinesJoinedWithCrLfAndCommentLinesDropped) {
    std::filesystem::create_directory("shader");
    write_file("shader/vs001.txt",
               "#version 110\r\n// a comment\nvoid main() { // trailing\r\n\r\ngl_Position = ftransform();\n}");
    EXPECT_EQ(glsl_source(SHADERFILE, "vs001.txt"), "#version 110\r\n\r\ngl_Position = ftransform();\r\n}\r\n");
    write_file("shader/empty.txt", "");
    EXPECT_EQ(glsl_source(SHADERFILE, "empty.txt"), "");
}

TEST_F(ShaderFolder, AMissingSourceIsNamed) {
    FatalTrap trap;
    EXPECT_THROW(glsl_source(SHADERFILE, "vs001.txt"), HalvornError);
    EXPECT_EQ(error_message(), "file vs001.txt 3");
    std::filesystem::create_directory("shader");
    EXPECT_THROW(glsl_source(SHADERFILE, "fs001.txt"), HalvornError);
    EXPECT_EQ(error_message(), "file fs001.txt 2");
}

TEST_F(ShaderFolder, OurShaderSourcesHaveNoCommentsAndShortLines) {
    for (const char* name : {"vs001.txt", "fs001.txt"}) {
        std::string text = read_file(std::string(KR_SOURCE_DIR) + "/data/tree/shader/" + name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.find("//"), std::string::npos) << name;
        for (const std::string& line : split_lines(text)) EXPECT_LE(line.size(), 255u) << name;
    }
}

}  // namespace
