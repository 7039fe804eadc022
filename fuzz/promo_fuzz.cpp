// What a promotion server sends: the first byte picks the reader, the rest is the body. 0: the
// item list, then every item's text through the format table, the video file name, the link
// rewrite and the address checks; 1: a downloaded picture; 2: a downloaded video file, opened
// and its first and last frames decoded.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/media/Picture.h"
#include "platform/media/VideoFile.h"
#include "platform/web/FileStorage.h"
#include "platform/web/Url.h"
#include "promo/UTM_Handler.h"
#include "promo/UtmData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::fuzz::Init();
    if (size < 1) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            th::UTM_Obj_Class list;
            std::string error;
            if (!th::ParseUtmResponse(body, &list, &error)) break;
            for (const th::Variables& v : list.UTM_Data) {
                (void)th::FormatOf(v.type);
                std::string name = th::UTM_Handler::VideoFileName(v);
                if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
                    __builtin_trap();  // a video name may never leave its folder
                std::string link = th::RewriteLink(
                    v.link, "https://store.example/apps/details?id=", "THO", v.type, v.screen);
                (void)th::LinkMayOpen(link, "https://store.example/apps/details?id=");
                (void)th::RequestAllowed(v.file, nullptr);
                (void)th::PrintableText(v.title);
            }
            break;
        }
        case 1: {
            th::DecodedPicture pic;
            std::string error;
            (void)th::DecodePicture(body, 2048, &pic, &error);
            break;
        }
        default: {
            static const std::string path = (std::filesystem::temp_directory_path() /
                                             ("th_fuzz_video_" + std::to_string(::getpid())))
                                                .string();
            std::ofstream(path, std::ios::binary | std::ios::trunc) << body;
            th::VideoFile video;
            std::string error;
            if (video.Open(path, &error)) {
                th::DecodedPicture pic;
                (void)video.ReadFrame(0, &pic, &error);
                (void)video.ReadFrame(video.frameCount() - 1, &pic, &error);
            }
            break;
        }
    }
    return 0;
}
