// Building GLSL programs under our Xvfb: our own shaders compile, link and draw; broken ones
// stop the program with the named message and the compiler's log in the program log.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <filesystem>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "framework/myshader.h"
#include "framework/textfile.h"
#include "support/krtest.h"

namespace {

constexpr int32_t SHADERFILE = 28;

const char* const GOOD_VS = "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";
const char* const GOOD_FS = "#version 110\nvoid main()\n{\n    gl_FragColor = vec4(1.0);\n}\n";

struct ShaderRun : ::testing::Test {
    TempDir dir;
    // The file id is used as an index, so the array needs 29 entries although only the last one is
    // filled in.
    FILETYP files[SHADERFILE + 1];
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("shader test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Creating the context also makes it current, which the GL calls in the tests need. A
        // failed ASSERT in SetUp keeps the test body from running.
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        files[SHADERFILE].DIRNAME = "shader";
        files[SHADERFILE].FNAME = "*.txt";
        TEXT_INIT(files, SHADERFILE + 1);
        text_retry_attempts = 1;
        std::filesystem::create_directory("shader");
        LOGCREATE(".", "log.txt");
    }
    void TearDown() override {
        // Runs before the context goes, since deleting GL programs needs a current one, and before
        // the log is reset, so that exit procedures can still write to it.
        run_exitprocs();
        reset_mylog();
        reset_textfile();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        // SDL stays up: Mesa's driver must still be loaded when the leak checker looks, or its
        // own allocations cannot be told from ours.
    }
    // The fatal message of building a program from the two sources.
    std::string build_error(const std::string& VS, const std::string& FS) {
        write_file("shader/vs001.txt", VS);
        write_file("shader/fs001.txt", FS);
        FatalTrap trap;
        try {
            GLSL_LINKPROGRAM(GLSL_CREATEPROGRAM(SHADERFILE, "vs001.txt", "fs001.txt"));
        } catch (const HalvornError&) {
            return error_message();
        }
        // Reached only when both steps succeed. The empty string then differs from the expected
        // message, so a broken source that builds fails its case.
        return "";
    }
};

TEST_F(ShaderRun, OurShadersLinkAndDrawTextureTimesColour) {
    for (const char* name : {"vs001.txt", "fs001.txt"})
        write_file(std::string("shader/") + name, read_file(std::string(KR_SOURCE_DIR) + "/data/tree/shader/" + name));
    uint32_t po = GLSL_CREATEPROGRAM(SHADERFILE, "vs001.txt", "fs001.txt");
    GLSL_LINKPROGRAM(po);
    ASSERT_NE(po, 0u);
    EXPECT_TRUE(glIsProgram(po));
    // Creating a program also records it: PON counts the programs and POS holds their GL names in
    // order of creation.
    EXPECT_EQ(PON, 1);
    EXPECT_EQ(POS[0], po);
    EXPECT_TRUE(CLEANUP);

    // A one-texel texture under a coloured quad that fills the window.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const uint8_t texel[4] = {200, 100, 50, 255};
    // The default minifying filter wants mipmaps. With level 0 alone the texture would be
    // incomplete and would not sample as the texel above.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glViewport(0, 0, 16, 16);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit equals one pixel of the 16 x 16 viewport, so the quad from 0 to 16 covers it
    // exactly.
    glOrtho(0, 16, 0, 16, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glUseProgram(po);
    // glUniform1i acts on the program in use, so this has to follow glUseProgram. The value 0 is
    // the texture unit, the one the texture was bound on.
    glUniform1i(glGetUniformLocation(po, "tex"), 0);
    glColor4f(1.0f, 0.5f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2d(0, 0);
    glTexCoord2d(1, 0);
    glVertex2d(16, 0);
    glTexCoord2d(1, 1);
    glVertex2d(16, 16);
    glTexCoord2d(0, 1);
    glVertex2d(0, 16);
    glEnd();
    glFinish();
    uint8_t px[4] = {0, 0, 0, 0};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glUseProgram(0);
    glDeleteTextures(1, &tex);
    // Texel times colour: 200 x 1.0 = 200, 100 x 0.5 = 50, 50 x 1.0 = 50. The tolerance of 2
    // leaves room for rounding in the driver and the framebuffer.
    EXPECT_NEAR(px[0], 200, 2);
    EXPECT_NEAR(px[1], 50, 2);
    EXPECT_NEAR(px[2], 50, 2);

    // The exit step deletes the GL program and sets the count back to 0, so it must run while the
    // context is alive.
    SHADEREXIT();
    EXPECT_FALSE(glIsProgram(po));
    EXPECT_EQ(PON, 0);
    reset_mylog();
    EXPECT_NE(read_file("log.txt").find("shaders done"), std::string::npos);
}

TEST_F(ShaderRun, BrokenSourcesStopWithTheirNameAndTheLogKeepsTheReason) {
    struct Case {
        std::string vs, fs;
        const char* message;
    };
    // One case for each stage that can fail: a missing semicolon in the vertex shader, an
    // undeclared name in the fragment shader, then linking. The compile messages name the source
    // file; the link message names none.
    const std::vector<Case> cases = {
        {"#version 110\nvoid main() { gl_Position = ftransform() }\n", GOOD_FS,
         "glsl vertex shader compilation failed: vs001.txt"},
        {GOOD_VS, "#version 110\nvoid main() { gl_FragColor = undefined_thing; }\n",
         "glsl fragment shader compilation failed: fs001.txt"},
        // Both compile; the vertex shader has no main.
        {"#version 110\nvoid helper() { }\n", GOOD_FS, "glsl program linking failed"},
    };
    for (const Case& c : cases) {
        // Creating the log again empties it, so a reason left by the case before cannot satisfy
        // this one.
        LOGCREATE(".", "log.txt");
        EXPECT_EQ(build_error(c.vs, c.fs), c.message);
        // Only what the compiler or linker said follows the empty log.
        std::vector<std::string> lines = split_lines(read_file("log.txt"));
        bool reason = false;
        for (const std::string& l : lines)
            if (l.find("shaders done") == std::string::npos) reason = true;
        EXPECT_TRUE(reason) << c.message;
        EXPECT_FALSE(LOGSTRING.empty()) << c.message;
    }
}

TEST_F(ShaderRun, AMissingSourceIsNamed) {
    // The folder exists but lacks the vertex source, which gives code 2 in the message; the
    // fragment source is present, so only vs001.txt can be named.
    std::filesystem::remove_all("shader");
    std::filesystem::create_directory("shader");
    write_file("shader/fs001.txt", GOOD_FS);
    FatalTrap trap;
    EXPECT_THROW(GLSL_CREATEPROGRAM(SHADERFILE, "vs001.txt", "fs001.txt"), HalvornError);
    EXPECT_EQ(error_message(), "file vs001.txt 2");
}

TEST_F(ShaderRun, AHundredProgramsAtMost) {
    write_file("shader/vs001.txt", GOOD_VS);
    write_file("shader/fs001.txt", GOOD_FS);
    // The programs are not linked: creating one is enough to take up a place. Exactly POMAXN fit,
    // and the next call is fatal.
    for (int i = 0; i < POMAXN; i++) GLSL_CREATEPROGRAM(SHADERFILE, "vs001.txt", "fs001.txt");
    EXPECT_EQ(PON, POMAXN);
    FatalTrap trap;
    EXPECT_THROW(GLSL_CREATEPROGRAM(SHADERFILE, "vs001.txt", "fs001.txt"), HalvornError);
    EXPECT_EQ(error_message(), "glsl too many programs");
}

}  // namespace
