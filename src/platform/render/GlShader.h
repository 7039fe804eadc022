#pragma once
// A linked OpenGL program and its uniform locations, looked up once by name.
#include <string>
#include <unordered_map>

namespace th {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the compiler's message in *error.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    void Use() const;
    unsigned id() const { return program_; }

    // -1 when the program has no such active uniform.
    int Location(const char* uniform);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, float x, float y);
    void Set(const char* uniform, float x, float y, float z);
    void Set(const char* uniform, float x, float y, float z, float w);
    void SetMat4(const char* uniform, const float* m);
    void SetMat3(const char* uniform, const float* m);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace th
