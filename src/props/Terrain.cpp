/*
 * Copies the collider's height grid into the renderer once, or logs a warning and changes nothing
 * when either component is missing.
 */
#include "props/Terrain.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/HeightFieldCollider.h"
#include "platform/render/HeightFieldRenderer.h"

namespace th {

void Terrain::Awake() {
    auto* field = gameObject()->GetComponent<HeightFieldCollider>();
    auto* look = gameObject()->GetComponent<HeightFieldRenderer>();
    if (!field || !look) {
        Log::Warning("Terrain on '" + gameObject()->name +
                     "' needs a HeightFieldCollider and a HeightFieldRenderer");
        return;
    }
    look->heights = field->heights;
    look->columns = field->columns;
    look->rows = field->rows;
    look->spacing = field->spacing;
    // Comes last, when heights, columns, rows and spacing already agree.
    look->MarkChanged();
}

}  // namespace th
