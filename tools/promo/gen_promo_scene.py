#!/usr/bin/env python3
"""Writes content/scenes/app/promotion.json: the cross-promotion module's app-wide object
(UTM_Class, UTM_Handler) and its full-screen promotions on a canvas of their own, above the
game's: the interstitial picture, the interstitial video and the rewarded video, each with its
close control. Run from anywhere:

    python3 tools/promo/gen_promo_scene.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
OUT = ROOT / "content" / "scenes" / "app" / "promotion.json"
CANVAS = "Promotion/Canvas"
LIGHT, CARD, SHADE = "#f2f4f7", "#222b3a", "#000000f0"
# UTM_Type and UTM_Video_Type values, Screen_Name.MainMenu.
INTERSTITIAL, INTERSTITIAL_VIDEO, REWARDED_VIDEO, MAIN_MENU = 3, 3, 4, 0


def rect(anchor, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def call(op, target):
    return {"call": op, "target": target}


def close_button(calls):
    return {"name": "Close", "components": [
        rect([1, 0], [1, 0], [-60, 40], [100, 100]),
        {"type": "Image", "color": CARD, "sprite": "button_round"},
        {"type": "Button", "onClick": calls}],
        "children": [{"name": "Label", "components": [
            stretch(), {"type": "Text", "text": "X", "fontSize": 48, "color": LIGHT, "alignment": 4,
                        "bold": True}]}]}


def interstitial():
    picture = CANVAS + "/Interstitial/Picture"
    return {"name": "Interstitial", "active": False, "components": [stretch(), {"type": "Image", "color": SHADE}],
            "children": [
                {"name": "Picture", "components": [
                    rect([0.5, 0.5], [0.5, 0.5], [0, 0], [1500, 900]),
                    {"type": "Image", "color": "#ffffff", "sprite": "promo_1"},
                    {"type": "Button", "onClick": [call("CrossPromitionAD.OnClick", picture)]},
                    {"type": "CrossPromitionAD", "fields": {"type": INTERSTITIAL}, "screenName": MAIN_MENU,
                     "defaultSprite": "promo_1", "defaultURL": "https://games.example/trail-rally",
                     "defaultTime": 5}]},
                close_button([call("CrossPromitionAD.Close", picture)])]}


def video(name, kind):
    path = f"{CANVAS}/{name}/Video"
    return {"name": name, "active": False, "components": [stretch(), {"type": "Image", "color": SHADE}],
            "children": [
                {"name": "Video", "components": [
                    rect([0.5, 0.5], [0.5, 0.5], [0, 0], [1600, 900]),
                    {"type": "Image", "color": "#ffffff", "sprite": "promo_2"},
                    {"type": "Button", "onClick": [call("CrossPromitionVideoAD.OnClick", path)]},
                    {"type": "CrossPromitionVideoAD", "fields": {"type": kind}, "screenName": MAIN_MENU,
                     "posterSprite": "promo_2",
                     "countdownText": {"ref": f"{CANVAS}/{name}/Countdown"},
                     "closeButton": {"ref": f"{CANVAS}/{name}/Close"}}]},
                {"name": "Countdown", "components": [
                    rect([0, 0], [0, 0], [60, 40], [500, 80]),
                    {"type": "Text", "text": "", "fontSize": 40, "color": LIGHT, "alignment": 3, "bold": True}]},
                close_button([call("CrossPromitionVideoAD.Close", path)])]}


def build():
    return {
        "name": "Promotion",
        "components": [
            {"type": "UTM_Handler",
             "interstitialUTM": {"ref": CANVAS + "/Interstitial"},
             "interstitialVideoUTM": {"ref": CANVAS + "/Interstitial Video"},
             "rewardedVideoUTM": {"ref": CANVAS + "/Rewarded Video"}},
            {"type": "UTM_Class"},
        ],
        "children": [{"name": "Canvas", "components": [
            {"type": "Canvas", "referenceResolution": [1920, 1080], "screenMatchMode": 1, "sortingOrder": 50},
            stretch()],
            "children": [interstitial(), video("Interstitial Video", INTERSTITIAL_VIDEO),
                         video("Rewarded Video", REWARDED_VIDEO)]}],
    }


def main():
    OUT.write_text(json.dumps(build(), indent=1) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
