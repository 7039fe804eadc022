#pragma once
// A glTF 2.0 model (.glb, or .gltf with its buffers) read into CPU meshes: one MeshData per node
// that has a mesh, in the node's place in the file (its own and its parents' transforms applied),
// converted to the game's left-handed frame by mirroring x. Materials become vertex values: the
// base colour factor the vertex colour (linear), a material named "paint..." tintable by the
// drawing material's colour, an emissive factor the glow, the roughness the smoothness.
// Textures inside model files are not read (our models are coloured per material).
// No OpenGL here: the loader runs headless and in tests.
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

namespace th {

struct ModelNode {
    std::string name;
    MeshData mesh;
    Vec3 boundsMin, boundsMax;  // of its vertices, in the model's frame
};

struct ModelFile {
    std::vector<ModelNode> nodes;

    // The node of that name, or null.
    const ModelNode* Find(const std::string& name) const;
    int TriangleCount() const;
};

// False with "<path>: <why>" for a file that is missing, not glTF, or holds a mesh we cannot
// draw (not triangles, no positions, indices out of range).
bool LoadModelFile(const std::string& path, ModelFile* out, std::string* error);

}  // namespace th
