/*
 * Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
 * name. Build passes both sources through Compile, which first adapts them with ShaderSource, and
 * stores the program only once it has linked. Each Set goes through Location, which asks OpenGL
 * once per name and then answers from locations_.
 */
#include "platform/render/GlShader.h"

#include <cstring>
#include <vector>

#include "platform/render/Gl.h"

namespace th {

std::string ShaderSource(const char* glsl330) {
#ifdef __EMSCRIPTEN__
    // GLSL ES 3.00 has no default float precision in fragment shaders and none at all for
    // shadow samplers; high precision everywhere keeps the desktop's results.
    static constexpr const char* kCore = "#version 330 core";
    // Only the version line is replaced. GLSL wants it first, so the precisions follow it, and the
    // rest of the source brings its own newline.
    if (std::strncmp(glsl330, kCore, std::strlen(kCore)) == 0)
        return std::string(kGlslVersion) +
               "\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
               "precision highp sampler2DShadow;" +
               (glsl330 + std::strlen(kCore));
#endif
    return glsl330;
}

namespace {

GLuint Compile(GLenum kind, const char* glsl330, std::string* log) {
    // Kept in a local because src points into it until glShaderSource has copied the text.
    const std::string text = ShaderSource(glsl330);
    const char* src = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one zeroed char, so an empty log still reads as a terminated string.
        std::vector<char> buf(static_cast<size_t>(n > 0 ? n : 1));
        glGetShaderInfoLog(s, n, nullptr, buf.data());
        *log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vs, const char* fs, std::string* error) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, &log);
    if (!v) {
        *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, &log);
    if (!f) {
        glDeleteShader(v);
        *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; OpenGL frees it along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> buf(static_cast<size_t>(n > 0 ? n : 1));
        glGetProgramInfoLog(p, n, nullptr, buf.data());
        *error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(p);
        return false;
    }
    // The old program goes only after the new one has linked, so a failed Build leaves the
    // previous one usable. Cached locations belong to the old program and must go with it.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    locations_.clear();
    return true;
}

void GlShader::Use() const {
    glUseProgram(program_);
}

int GlShader::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, uniform);
    // A missing uniform is cached too, as -1, which the glUniform calls silently ignore.
    locations_.emplace(uniform, loc);
    return loc;
}

// Like the other setters, this writes to the program in use, so call Use() first.
void GlShader::Set(const char* u, int v) {
    glUniform1i(Location(u), v);
}
void GlShader::Set(const char* u, float v) {
    glUniform1f(Location(u), v);
}
void GlShader::Set(const char* u, float x, float y) {
    glUniform2f(Location(u), x, y);
}
void GlShader::Set(const char* u, float x, float y, float z) {
    glUniform3f(Location(u), x, y, z);
}
void GlShader::Set(const char* u, float x, float y, float z, float w) {
    glUniform4f(Location(u), x, y, z, w);
}
// GL_FALSE means no transposing: the matrix must already be column by column.
void GlShader::SetMat4(const char* u, const float* m) {
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, m);
}
void GlShader::SetMat3(const char* u, const float* m) {
    glUniformMatrix3fv(Location(u), 1, GL_FALSE, m);
}

}  // namespace th
