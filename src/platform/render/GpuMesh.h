#pragma once
// A mesh uploaded to the GPU (vertex array, vertex and index buffers).
#include "platform/render/MeshData.h"

namespace th {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Upload(const MeshData& mesh);
    // Draws every triangle with the bound program.
    void Draw() const;
    int indexCount() const { return count_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int count_ = 0;
};

}  // namespace th
