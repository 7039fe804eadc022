"""Writes a Model (mesh.py) as binary glTF 2.0 (.glb): one mesh per node, one primitive per
material, flat normals, metallic-roughness materials with emissive lamps. Positions go out with
x mirrored (glTF is right-handed, the game left-handed) and windings reversed to match; the
game's loader undoes both. The output depends only on the input: same model, same bytes."""
import json
import struct

from mesh import cross, norm, sub


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _f(v):
    return float("%.5f" % v)


def write_glb(path, model, generator="trailhead tools/art"):
    mat_names = sorted({m for _, mesh, _ in model.nodes for m in mesh.tris})
    mat_index = {n: k for k, n in enumerate(mat_names)}
    materials = []
    for n in mat_names:
        spec = model.materials[n]
        r, g, b = spec["color"]
        pbr = {"baseColorFactor": [_f(srgb_to_linear(r)), _f(srgb_to_linear(g)), _f(srgb_to_linear(b)), 1.0],
               "metallicFactor": _f(spec.get("metal", 0.0)), "roughnessFactor": _f(spec.get("rough", 0.7))}
        m = {"name": n, "pbrMetallicRoughness": pbr}
        if spec.get("emissive"):
            e = spec["emissive"]
            m["emissiveFactor"] = [_f(srgb_to_linear(e[0])), _f(srgb_to_linear(e[1])), _f(srgb_to_linear(e[2]))]
        materials.append(m)

    blob = bytearray()
    views, accessors, meshes, nodes = [], [], [], []

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    for name, mesh, translation in model.nodes:
        prims = []
        for mat in sorted(mesh.tris):
            pos, nrm, idx = [], [], []
            seen = {}  # corners shared by faces of the same plane (a quad's two halves) are one vertex
            for a, b, c in mesh.tris[mat]:
                n = norm(cross(sub(b, a), sub(c, a)))
                n = (_f(-n[0]), _f(n[1]), _f(n[2]))
                for p in (a, c, b):  # mirrored x: reverse the winding
                    q = (_f(-p[0]), _f(p[1]), _f(p[2]))
                    k = seen.get((q, n))
                    if k is None:
                        k = seen[(q, n)] = len(pos)
                        pos.append(q)
                        nrm.append(n)
                    idx.append(k)
            lo = [min(p[k] for p in pos) for k in range(3)]
            hi = [max(p[k] for p in pos) for k in range(3)]
            pv = add_view(b"".join(struct.pack("<3f", *p) for p in pos), 34962)
            nv = add_view(b"".join(struct.pack("<3f", *p) for p in nrm), 34962)
            big = len(pos) > 65535
            iv = add_view(b"".join(struct.pack("<I" if big else "<H", i) for i in idx), 34963)
            accessors.append({"bufferView": pv, "componentType": 5126, "count": len(pos), "type": "VEC3",
                              "min": [_f(v) for v in lo], "max": [_f(v) for v in hi]})
            accessors.append({"bufferView": nv, "componentType": 5126, "count": len(nrm), "type": "VEC3"})
            accessors.append({"bufferView": iv, "componentType": 5125 if big else 5123, "count": len(idx),
                              "type": "SCALAR"})
            k = len(accessors)
            prims.append({"attributes": {"POSITION": k - 3, "NORMAL": k - 2}, "indices": k - 1,
                          "material": mat_index[mat]})
        meshes.append({"name": name, "primitives": prims})
        node = {"name": name, "mesh": len(meshes) - 1}
        if any(abs(v) > 1e-9 for v in translation):
            node["translation"] = [_f(-translation[0]), _f(translation[1]), _f(translation[2])]
        nodes.append(node)

    doc = {"asset": {"version": "2.0", "generator": generator},
           "scene": 0, "scenes": [{"nodes": list(range(len(nodes)))}],
           "nodes": nodes, "meshes": meshes, "materials": materials,
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}]}
    js = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(js) % 4:
        js += b" "
    while len(blob) % 4:
        blob.append(0)
    total = 12 + 8 + len(js) + 8 + len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(js), 0x4E4F534A))
        f.write(js)
        f.write(struct.pack("<II", len(blob), 0x004E4942))
        f.write(bytes(blob))
