#include "backends/sdl/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace slicefall {

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, const std::string& folder)
    : _renderer(renderer), _folder(folder) {
    const std::string path = (std::filesystem::path(folder) / "atlas.json").string();
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the sprite atlas " + path);
    }
    try {
        const nlohmann::json index = nlohmann::json::parse(in);
        for (const auto& [name, entry] : index.at("sprites").items()) {
            Sprite sprite;
            sprite.x = entry.at("x").get<float>();
            sprite.y = entry.at("y").get<float>();
            sprite.w = entry.at("w").get<float>();
            sprite.h = entry.at("h").get<float>();
            sprite.tint = entry.at("tint").get<bool>();
            sprite.opaque = entry.at("opaque").get<bool>();
            sprite.spins = entry.value("spins", false);
            if (entry.contains("pivot")) {
                const auto pivot = entry.at("pivot").get<std::array<float, 2>>();
                sprite.pivotX = pivot[0] / sprite.w;
                sprite.pivotY = pivot[1] / sprite.h;
            }
            if (entry.contains("slice")) {
                sprite.slice = entry.at("slice").get<std::array<float, 4>>();
            }
            _sprites.emplace(name, sprite);
        }
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error("cannot read the sprite atlas " + path + ": " + error.what());
    }
}

SpriteAtlas::~SpriteAtlas() {
    for (Sheet& sheet : _sheets) {
        if (sheet.texture != nullptr) {
            SDL_DestroyTexture(sheet.texture);
        }
    }
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) const {
    const auto found = _sprites.find(name);
    return found != _sprites.end() ? &found->second : nullptr;
}

const SpriteAtlas::Sheet& SpriteAtlas::SheetFor(float displayScale) {
    const int which = displayScale >= 1.25f ? 1 : 0;
    Sheet& sheet = _sheets[static_cast<std::size_t>(which)];
    if (sheet.texture != nullptr) {
        return sheet;
    }
    const std::string path =
        (std::filesystem::path(_folder) / (which == 1 ? "atlas@2x.png" : "atlas@1x.png")).string();
    SDL_Texture* texture = IMG_LoadTexture(_renderer, path.c_str());
    if (texture == nullptr) {
        throw std::runtime_error("cannot load the sprite atlas " + path + ": " + IMG_GetError());
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The sheet of the display's scale is drawn close to its own size, where the nearest texel
    // looks as good as a blend of four and costs a software target far less.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    sheet = {texture, which == 1 ? 2.0f : 1.0f, static_cast<float>(width),
             static_cast<float>(height)};
    return sheet;
}

}  // namespace slicefall
