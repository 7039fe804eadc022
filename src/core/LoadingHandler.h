#pragma once
// The pictures of a loading screen: when the screen starts, each image shows a picture picked
// at random from its list (sprite names). An empty list or a missing image leaves it as it is.
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"

namespace th {

class LoadingHandler : public Component {
public:
    Handle<Image> _LeftSide;
    Handle<Image> Car;
    std::vector<std::string> LeftSide;
    std::vector<std::string> Cars;

    void Start() override;

    static void Reflect(Fields<LoadingHandler>& f) {
        f.field("_LeftSide", &LoadingHandler::_LeftSide)
            .field("Car", &LoadingHandler::Car)
            .field("LeftSide", &LoadingHandler::LeftSide)
            .field("Cars", &LoadingHandler::Cars);
    }
};

}  // namespace th
