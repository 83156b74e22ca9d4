// Builds GLSL programs from source files in two steps: GLSL_CREATEPROGRAM compiles and attaches
// both shaders, then the caller links with GLSL_LINKPROGRAM. The gap leaves room for calls that
// only count before linking, such as glBindAttribLocation. Program ids collect in POS, and
// SHADEREXIT, put on the exit chain with the first program, deletes them. Compiler and linker
// messages land in LOGSTRING and the log before the error is raised.
#define GL_GLEXT_PROTOTYPES 1
#include "framework/myshader.h"

#include <SDL_opengl.h>

#include <vector>

#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/myvideo.h"
#include "framework/textfile.h"

uint32_t POS[POMAXN] = {};
int32_t PON = 0;
bool CLEANUP = false;
std::string LOGSTRING;

namespace {

// The info log goes to the program log line by line.
void log_info(const std::string& TEXT) {
    size_t start = 0;
    while (start < TEXT.size()) {
        size_t end = TEXT.find_first_of("\r\n", start);
        if (end == std::string::npos) end = TEXT.size();
        // Two line ends in a row give an empty piece, which is skipped: "a\r\n\r\nb" logs just "a"
        // and "b". Passed whole, the text would show its line ends as \x0D\x0A.
        if (end > start) LOGENTRY(TEXT.substr(start, end - start));
        start = end + 1;
    }
}

// The info log of a shader or a program, read through that kind's two calls.
std::string info_log(GLuint ID, decltype(&glGetShaderiv) GETIV, decltype(&glGetShaderInfoLog) GETLOG) {
    GLint len = 0;
    GETIV(ID, GL_INFO_LOG_LENGTH, &len);
    // GL counts the closing null in this length, so 1 also means an empty log; the count in got
    // leaves the null out.
    if (len <= 1) return "";
    std::vector<GLchar> buf(static_cast<size_t>(len));
    GLsizei got = 0;
    GETLOG(ID, len, &got, buf.data());
    return std::string(buf.data(), static_cast<size_t>(got));
}

// Compiles one shader into PROGRAM; false when compiling failed.
bool attach_shader(GLuint PROGRAM, GLenum KIND, int32_t FILEID, const std::string& FNAME) {
    std::string text = glsl_source(FILEID, FNAME);
    if (ISERROR()) return false;
    GLuint shader = glCreateShader(KIND);
    const GLchar* src = text.c_str();
    GLint len = static_cast<GLint>(text.size());
    glShaderSource(shader, 1, &src, &len);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        LOGSTRING = info_log(shader, glGetShaderiv, glGetShaderInfoLog);
        log_info(LOGSTRING);
    }
    glAttachShader(PROGRAM, shader);
    // An attached shader is only marked here; GL frees it once the program is deleted or lets go
    // of it. Deleting before attaching would destroy it at once.
    glDeleteShader(shader);
    return ok != 0;
}

}  // namespace

std::string glsl_source(int32_t FILEID, const std::string& FNAME) {
    TEXT_ASSIGN(FILEID, FNAME);
    // The string list reader leaves a list empty for a missing file, which would only show as
    // a compile error; say what is missing instead.
    int32_t r = TEXT_OPENREAD(FILEID);
    if (r != 0) {
        DOERROR("file " + FNAME + " " + std::to_string(r));
        return "";
    }
    // Opened just to test that it can be read; the list reader below opens the entry again itself.
    TEXT_CLOSE(FILEID);
    STRINGLIST lines;
    GET_STRINGLIST_FROM_FILE(FILEID, 0, lines, false);
    std::string text;
    for (const std::string& l : lines.LIST) text += l + "\r\n";
    return text;
}

uint32_t GLSL_CREATEPROGRAM(int32_t FILEID, const std::string& VS_FILE, const std::string& FS_FILE) {
    if (PON == POMAXN) {
        DOERROR("glsl too many programs");
        return 0;
    }
    require_opengl20();
    if (ISERROR()) return 0;
    GLuint po = glCreateProgram();
    if (po == 0) {
        DOERROR("glsl program creation failed");
        return 0;
    }
    // Recorded before anything is compiled, so SHADEREXIT also deletes a program whose shaders
    // failed.
    POS[PON++] = po;
    if (!CLEANUP) {
        add_exitproc(SHADEREXIT);
        CLEANUP = true;
    }
    if (!attach_shader(po, GL_VERTEX_SHADER, FILEID, VS_FILE)) {
        // A false result may come from glsl_source, which has raised its own error; that one must
        // not be followed by a misleading compile message. The id returned after a failure is not
        // 0, so callers have to ask ISERROR.
        if (!ISERROR()) DOERROR("glsl vertex shader compilation failed: " + VS_FILE);
        return po;
    }
    if (!attach_shader(po, GL_FRAGMENT_SHADER, FILEID, FS_FILE)) {
        if (!ISERROR()) DOERROR("glsl fragment shader compilation failed: " + FS_FILE);
        return po;
    }
    return po;
}

void GLSL_LINKPROGRAM(uint32_t PO) {
    glLinkProgram(PO);
    GLint ok = 0;
    glGetProgramiv(PO, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        LOGSTRING = info_log(PO, glGetProgramiv, glGetProgramInfoLog);
        log_info(LOGSTRING);
        DOERROR("glsl program linking failed");
    }
}

void SHADEREXIT() {
    for (int32_t i = 0; i < PON; i++)
        if (POS[i] > 0) glDeleteProgram(POS[i]);
    // With the count at 0 a second call deletes nothing, and clearing CLEANUP lets the next
    // program register this procedure again.
    PON = 0;
    CLEANUP = false;
    LOGENTRY("shaders done");
}
