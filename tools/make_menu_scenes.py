#!/usr/bin/env python3
"""Writes the boot scene and the three menu scenes (assets/scenes/Boot.json, MenuMain1.json,
MenuLevelAdd.json, MenuLevelSub.json).

Layout in canvas units. A canvas always holds a whole 1080 x 1920 rectangle in portrait and a
whole 1920 x 1080 one in landscape (it grows beyond on the longer side), so what is placed from
the middle within those bounds is never cut off; corner controls hang from the corners. Elements
that move when the screen turns carry their landscape placement (turned())."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")
INK = [0.118, 0.165, 0.22, 1]
WHITE = [1, 1, 1, 1]
GREEN = [0.36, 0.78, 0.34, 1]
CORAL = [1.0, 0.47, 0.42, 1]
SKY = [0.43, 0.78, 1.0, 1]
GOLD = [1.0, 0.8, 0.25, 1]
BALLOONS = [[0.26, 0.56, 0.96, 1], [0.95, 0.33, 0.33, 1], [0.99, 0.78, 0.2, 1], [0.36, 0.78, 0.34, 1]]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def turned(element, pos, size=None, anchor=None, scale=None):
    """Gives an element a second placement for landscape screens (the first is for portrait)."""
    r = element["components"][0]["fields"]
    fields = {"landscapeAnchorMin": list(anchor or r["anchorMin"]), "landscapeAnchorMax": list(anchor or r["anchorMax"]),
              "landscapePivot": r["pivot"], "landscapeAnchoredPosition": list(pos),
              "landscapeSizeDelta": list(size or r["sizeDelta"])}
    if scale is not None:
        fields["landscapeScale"] = scale
    element["components"].append({"type": "OrientationLayout", "fields": fields})
    return element


def stretched(name, anchor_min, anchor_max, children, components=None):
    """An element covering the part of its parent between the anchors."""
    return {"name": name, "components": [rect((0, 0), (0, 0), anchor_min, (0.5, 0.5), anchor_max)] + (components or []),
            "children": children}


# The rounded panel: corners of 62 sprite pixels keep their shape at any size.
PANEL = "images/ui/panel.svg"
PANEL_BORDER = 62


def image(sprite=None, color=WHITE, raycast=True, aspect=False):
    fields = {"color": color, "raycastTarget": raycast, "preserveAspect": aspect}
    if sprite:
        fields["sprite"] = sprite
    if sprite == PANEL and not aspect:
        fields["sliceBorder"] = PANEL_BORDER
    return {"type": "Image", "fields": fields}


def text(value="", size=72, color=INK, bold=True, key=None, outline=None):
    fields = {"text": value, "fontSize": size, "fontStyle": 1 if bold else 0, "alignment": 4,
              "horizontalOverflow": 1, "color": color, "raycastTarget": False}
    if outline:
        fields["outlineColor"] = outline
        fields["outlineWidth"] = 4
    comps = [{"type": "Text", "fields": fields}]
    if key:
        comps.append({"type": "LocalizedText", "fields": {"key": key}})
    return comps


def label(name, pos, size, font, value="", key=None, color=INK, anchor=(0.5, 0.5), outline=None, align=4):
    labelled = {"name": name, "components": [rect(pos, size, anchor)] + text(value, font, color, key=key, outline=outline)}
    labelled["components"][1]["fields"]["alignment"] = align
    return labelled


def wrapped(labelled):
    """Lets a label break into lines: a question too long for its card."""
    labelled["components"][1]["fields"]["horizontalOverflow"] = 0
    return labelled


def icon(name, sprite, size):
    return {"name": name, "components": [rect((0, 0), (size, size)), image(sprite, WHITE, False, True)]}


def dancing_note():
    """The music toggle's note: it bobs twice a second while the music plays, and holds still
    while it is off (the picture player on the note alone, so the toggle's own pictures stay)."""
    note = icon("Note", "images/menu/note.svg", 120)
    note["components"].append({"type": "AnimatedGifsimulator", "fields": {
        "frames": ["images/menu/note.svg", "images/menu/note_bob.svg"], "framesPerSecond": 2, "isButton": True}})
    return note


def binding(target, operation, argument=None):
    b = {"target": {"ref": target}, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, pos, size, sprite, color, children, events=None, bindings=None, anchor=(0.5, 0.5), extra=None):
    comps = [rect(pos, size, anchor), image(sprite, color), {"type": "Button", "fields": {"onClick": bindings or []}}]
    if events is not None:
        comps.append({"type": "ButtonEvents", "fields": {"EventNamesOnClick": events}})
    comps += extra or []
    return {"name": name, "components": comps, "children": children}


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "fields": {"backgroundColor": SKY}}, {"type": "Fading", "fields": {}}]}


def sky():
    return {"name": "Sky", "components": [rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1)),
                                          image("images/sky.svg", WHITE, raycast=False)]}


def hill():
    return {"name": "Hill", "components": [rect((0, 0), (0, 420), (0, 0), (0.5, 0), (1, 0)),
                                           image("images/hill.svg", WHITE, raycast=False)]}


def canvas(name, children, extra=None):
    comps = [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 1}},
             {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "screenMatchMode": 1,
                                                 "followOrientation": True}},
             {"type": "CanvasGroup", "fields": {}}, {"type": "InactiveGUIManager", "fields": {}}]
    return {"name": name, "components": comps + (extra or []), "children": children}


def boot():
    return {"objects": [
        camera(),
        {"name": "Loader", "components": [{"type": "Loader", "fields": {
            "gameStateManager": {"prefab": "prefabs/GameState.json"},
            "soundManager": {"prefab": "prefabs/SoundManager.json"},
            "screenControllerManager": {"prefab": "prefabs/ScreenController.json"},
            "specialEffectsHelper": {"prefab": "prefabs/SpecialEffectsHelper.json"},
            "addController": {"prefab": "prefabs/AddController.json"}}}]},
        canvas("CanvasSplash", [
            sky(), hill(),
            turned({"name": "Balloon", "components": [rect((0, 220), (360, 480)),
                                                      image("images/balloon.svg", BALLOONS[1], False, True)]},
                   (0, 140), (300, 400)),
            # Two lines where the title is long (in Macedonian).
            turned(wrapped(label("Title", (0, -260), (1000, 400), 140, "Sky Sums", key="title", color=WHITE,
                                 outline=INK)), (0, -280), (1400, 300)),
        ]),
        # Long enough to be seen, short enough not to keep a child waiting.
        {"name": "Splash", "components": [{"type": "SplashScreen", "fields": {"loadLevelName": "MenuMain1",
                                                                              "showSeconds": 1.2}}]},
    ]}


# Stars of a difficulty toggle: as big as the button allows, one, two side by side, or three in
# a little pyramid.
STARS = {1: [((0, 0), 140)], 2: [((-50, 0), 95), ((50, 0), 95)],
         3: [((0, 40), 84), ((-44, -36), 84), ((44, -36), 84)]}
TOGGLE = 220


def difficulty_toggle(i):
    page = "MainMenu/CanvasMainMenu/PanelButtons/PageLeft"
    toggle = {"name": "Difficulty%d" % i, "components": [
        rect(((i - 2) * 235, -180), (TOGGLE, TOGGLE)), image(PANEL, WHITE),
        {"type": "Toggle", "fields": {"graphic": {"ref": page + "/Difficulty%d/Check" % i}, "group": {"ref": page}}}],
        "children": [
            {"name": "Check", "components": [rect((0, 0), (TOGGLE, TOGGLE)), image(PANEL, GOLD, False)]},
        ] + [{"name": "Star%d" % (k + 1), "components": [rect(at, (side, side)),
                                                        image("images/ui/icon_star.svg", WHITE, False, True)]}
             for k, (at, side) in enumerate(STARS[i])]}
    # One click per tap: the group plays it for the toggle that comes on (a ToggleEvents here
    # would add its own clicks for both toggles that change).
    return turned(toggle, ((i - 2) * 330, -150), scale=1.3)


def page(name, anchor_min, anchor_max, children, components=None):
    """One page of the map: a screen-wide part of the panel (the panel is three screens wide)."""
    return stretched(name, anchor_min, anchor_max, children, components)


def centre_page(canvas_path):
    card = lambda name, sign, key, color, x, msg: turned(button(
        name, (x, -120), (340, 560), PANEL, color,
        [label("Sign", (0, 60), (300, 300), 260, sign, color=WHITE, outline=INK),
         wrapped(label("Caption", (0, -180), (320, 120), 46, "", key=key, color=WHITE, outline=INK))],
        events=["SetGUIFadeTo0", msg]), (x * 1.6, -130), scale=1.2)
    return page("PageCenter", (0, 0), (1, 1), [
        card("CardAdd", "+", "menu.addition", GREEN, -185, "ScreenToMenuAdd"),
        card("CardSub", "\u2212", "menu.subtraction", CORAL, 185, "ScreenToMenuSub")])


def left_page(canvas_path):
    return page("PageLeft", (-1, 0), (0, 1), [
        turned(label("Heading", (0, 180), (900, 160), 88, "Difficulty", key="menu.difficulty", color=WHITE, outline=INK),
               (0, 150))] + [difficulty_toggle(i) for i in (1, 2, 3)],
        [{"type": "ToggleGroup", "fields": {"allowSwitchOff": False}},
         {"type": "ToggleGroupScript", "fields": {"tg": [
             {"ref": canvas_path + "/PanelButtons/PageLeft/Difficulty%d" % i} for i in (1, 2, 3)]}}])


def right_page(canvas_path):
    return page("PageRight", (1, 0), (2, 1), [
        turned(label("Heading", (0, 180), (900, 160), 80, "Do you like it?", key="menu.like", color=WHITE, outline=INK),
               (0, 150)),
        turned(button("RateUs", (0, -200), (340, 340), PANEL, CORAL,
                      [icon("Heart", "images/menu/heart.svg", 230)],
                      bindings=[binding(canvas_path + "/PanelButtons/PageRight/RateUs", "Click")],
                      extra=[{"type": "RateUsScript", "fields": {"pannelCheatButtons": {"ref": canvas_path + "/RatePanel"}}}]),
               (0, -170), scale=1.05),
        # Room below the heart for more entries of this page (a slot each, 200 units apart).
    ])


def question_panel(name, card_size, children):
    """A question over the whole screen: a dark veil that catches every touch, an opaque card."""
    return {"name": name, "active": False, "components": [
        rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1)), image(None, [0.118, 0.165, 0.22, 0.6])], "children": [
        {"name": "Card", "components": [rect((0, 0), card_size), image(PANEL, WHITE)], "children": children}]}


def rate_panel(canvas_path):
    rate_us = canvas_path + "/PanelButtons/PageRight/RateUs"
    return question_panel("RatePanel", (900, 760), [
        wrapped(label("Question", (0, 215), (760, 220), 64, "", key="rate.question")),
        button("RateNow", (0, 10), (700, 170), PANEL, GREEN,
               [label("Label", (0, 0), (680, 160), 64, "", key="rate.now", color=WHITE, outline=INK)],
               bindings=[binding(canvas_path + "/GateRate", "Open")]),
        button("AnotherTime", (0, -200), (700, 170), PANEL, SKY,
               [label("Label", (0, 0), (680, 160), 64, "", key="rate.later", color=WHITE, outline=INK)],
               bindings=[binding(rate_us, "ButtonAnotherTime")])])


def quit_panel(canvas_path):
    keys = canvas_path
    return question_panel("QuitPanel", (900, 640), [
        label("Question", (0, 150), (800, 200), 120, "Quit?", key="quit.question"),
        button("Yes", (-210, -130), (360, 220), PANEL, CORAL,
               [label("Label", (0, 0), (340, 200), 90, "Yes", key="quit.yes", color=WHITE, outline=INK)],
               bindings=[binding(keys, "QuitGame")]),
        button("No", (210, -130), (360, 220), PANEL, GREEN,
               [label("Label", (0, 0), (340, 200), 90, "No", key="quit.no", color=WHITE, outline=INK)],
               bindings=[binding(keys, "StayInGame")])])


def main_menu():
    menu = "MainMenu"
    canvas_path = menu + "/CanvasMainMenu"
    panel = stretched("PanelButtons", (0, 0), (1, 1),
                      [left_page(canvas_path), centre_page(canvas_path), right_page(canvas_path)])
    arrow = lambda name, sign, x, anchor, op: turned(button(
        name, (x, -120), (160, 160), PANEL, WHITE,
        [icon("Sign", sign, 96)], bindings=[binding(menu, op)], anchor=anchor), (x * 1.4, -110))
    language = button("LanguageButton", (150, -130), (230, 170), PANEL, WHITE,
                      [label("Label", (0, 0), (220, 160), 80, "EN")], bindings=[binding(menu, "ChangeLanguage")],
                      anchor=(0, 1))
    music = {"name": "MusicToggle", "components": [
        rect((-130, -130), (170, 170), (1, 1)), image(PANEL, WHITE),
        {"type": "Toggle", "fields": {"graphic": {"ref": canvas_path + "/MusicToggle/Off"},
                                      "onValueChanged": [binding(menu, "MusicPlayPause")]}},
        {"type": "ToggleEvents", "fields": {}},
        {"type": "MusicSwitch", "fields": {"note": {"ref": canvas_path + "/MusicToggle/Note"}}}],
        "children": [dancing_note(), icon("Off", "images/menu/cross.svg", 140)]}
    cv = canvas("CanvasMainMenu", [
        sky(), hill(),
        turned(label("Title", (0, -360), (1040, 220), 112, "Sky Sums", key="title", color=WHITE, anchor=(0.5, 1),
                     outline=INK), (0, -130), (1000, 200)),
        panel,
        arrow("ArrowLeft", "images/menu/arrow_left.svg", 95, (0, 0.5), "MapMoveLeft"),
        arrow("ArrowRight", "images/menu/arrow_right.svg", -95, (1, 0.5), "MapMoveRight"),
        language, music, settings_button(), settings_drop_down(canvas_path),
        rate_panel(canvas_path), quit_panel(canvas_path),
    ], extra=[
        {"type": "MapSwipe", "fields": {"onSwipeRight": [binding(menu, "MapMoveLeft")],
                                        "onSwipeLeft": [binding(menu, "MapMoveRight")]}},
        {"type": "MenuKeys", "fields": {"musicToggle": {"ref": canvas_path + "/MusicToggle"},
                                        # A gate stands over the rate-us question or the drop-down: it closes first.
                                        "panels": [{"panel": {"ref": canvas_path + "/GateRate/Panel"},
                                                    "close": binding(canvas_path + "/GateRate", "Cancel")},
                                                   {"panel": {"ref": canvas_path + "/GateParents/Panel"},
                                                    "close": binding(canvas_path + "/GateParents", "Cancel")},
                                                   {"panel": {"ref": canvas_path + "/RatePanel"},
                                                    "close": binding(canvas_path + "/PanelButtons/PageRight/RateUs",
                                                                     "ClosePlanel")},
                                                   {"panel": {"ref": canvas_path + DROP_DOWN + "/Entries"},
                                                    "close": binding(canvas_path + DROP_DOWN, "Close")}],
                                        "quitQuestion": {"ref": canvas_path + "/QuitPanel"}}},
        {"type": "PageArrows", "fields": {"menu": {"ref": menu}, "left": {"ref": canvas_path + "/ArrowLeft"},
                                          "right": {"ref": canvas_path + "/ArrowRight"}}},
        {"type": "MenuMusic", "fields": {}}])
    manager = next(c for c in cv["components"] if c["type"] == "InactiveGUIManager")
    manager["fields"] = {"contentPanel": {"ref": canvas_path + DROP_DOWN},
                         "imageRotate": {"ref": canvas_path + "/SettingsButton/Gear"}}
    cv["children"] += main_menu_gates(canvas_path)
    return {"objects": [camera(), {"name": menu, "components": [{"type": "MainMenu2", "fields": {
        "RateUsButton": {"ref": canvas_path + "/PanelButtons/PageRight/RateUs"},
        "language": {"ref": canvas_path + "/LanguageButton/Label"}}}], "children": [cv]}]}


# ---- the settings drop-down --------------------------------------------------------------------
# A gear at the top right, beside the music switch, drops a small card down from above the top
# edge. The card hangs from a holder of no size at the canvas's top-right corner, so its local
# position is its anchored position at every window shape and the clips can move it by number.

DROP_DOWN = "/DropDown/Content"
DROP_DOWN_SIZE = (380, 220)
DROP_DOWN_REST = (-45, -250)  # its top-right corner, from the canvas's
# Where the scene start pushes it: its own height and 250 more above the resting place, out of view.
DROP_DOWN_HIDDEN = DROP_DOWN_REST[1] + DROP_DOWN_SIZE[1] + 250
DROP_DOWN_SECONDS = 0.35
GEAR_TURN = -90  # degrees: the gear turns as the card rolls down


def eased(start, end, seconds=DROP_DOWN_SECONDS, steps=8):
    """Linear keys along an ease-out: quick at first, settling gently."""
    keys = []
    for i in range(steps + 1):
        t = i / steps
        keys.append([round(seconds * t, 4), round(start + (end - start) * (1 - (1 - t) ** 3), 2)])
    return keys


def drop_down_move(start, end, down):
    """A move of the card, with the events that lock the interface while it lasts."""
    return {"length": DROP_DOWN_SECONDS,
            "curves": [{"property": "localPosition.y", "keys": eased(start, end)}],
            "events": [{"time": 0, "function": "MoveStarted"},
                       {"time": DROP_DOWN_SECONDS, "function": "MoveEnded", "bool": down}]}


def drop_down_controller(down_clip, up_clip):
    """Closed at first (where the scene start put it), then down and up on "isHidden"."""
    return {"parameters": [{"name": "isHidden", "type": "bool", "default": True}],
            "states": [{"name": "Closed"}, {"name": "Shown", "clip": down_clip}, {"name": "Hidden", "clip": up_clip}],
            "defaultState": "Closed",
            "transitions": [
                {"from": "Closed", "to": "Shown", "conditions": [{"parameter": "isHidden", "equals": False}]},
                {"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "isHidden", "equals": False}]},
                {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "isHidden", "equals": True}]}]}


def drop_down_animations():
    """The card's controller and the gear's (the gear only turns; the card's events lock)."""
    card = drop_down_controller(drop_down_move(DROP_DOWN_HIDDEN, DROP_DOWN_REST[1], True),
                                drop_down_move(DROP_DOWN_REST[1], DROP_DOWN_HIDDEN, False))
    turn = lambda a, b: {"length": DROP_DOWN_SECONDS, "curves": [{"property": "localRotation.z", "keys": eased(a, b)}]}
    gear = drop_down_controller(turn(0, GEAR_TURN), turn(GEAR_TURN, 0))
    return {"menu_dropdown.controller": card, "menu_dropdown_gear.controller": gear}


def settings_button():
    gear = icon("Gear", "images/menu/gear.svg", 120)
    gear["components"].append({"type": "Animator", "fields": {
        "controller": "animations/menu_dropdown_gear.controller.json"}})
    return button("SettingsButton", (-320, -130), (170, 170), PANEL, WHITE, [gear], events=["ScrollMenu"],
                  anchor=(1, 1))


def settings_drop_down(canvas_path):
    entries = {"name": "Entries", "components": [rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1)), image(PANEL, WHITE)],
               "children": [parents_entry(canvas_path)]}
    content = {"name": "Content", "components": [
        rect(DROP_DOWN_REST, DROP_DOWN_SIZE, (1, 1), (1, 1)),
        {"type": "Animator", "fields": {"controller": "animations/menu_dropdown.controller.json"}},
        {"type": "DropDownPanel", "fields": {"entries": {"ref": canvas_path + DROP_DOWN + "/Entries"}}}],
        "children": [entries]}
    return {"name": "DropDown", "components": [rect((0, 0), (0, 0), (1, 1), (1, 1))], "children": [content]}


# ---- the parents' gate -------------------------------------------------------------------------
# A grown-ups' task in front of every way out of the game and in front of the parents' page.

def parents_gate(name, parent_path, on_passed=None, post_on_passed=None):
    """A gate object (always active, catching nothing) with its panel, shown when it opens, last
    among its siblings so that it covers them."""
    path = parent_path + "/" + name
    card = path + "/Panel/Card"
    choices = []
    for i in range(6):
        x, y = (i % 3 - 1) * 300, 110 if i < 3 else -140
        choices.append(button("Choice%d" % i, (x, y), (250, 210), "images/ui/panel.svg", SKY,
                              [label("Label", (0, 0), (240, 200), 104, "", color=WHITE, outline=INK)]))
    bar = {"name": "Progress", "components": [rect((0, -330), (780, 56)), image("images/ui/panel.svg", [0.85, 0.88, 0.92, 1], False)],
           "children": [{"name": "Fill", "components": [rect((0, 0), (780, 56), (0, 0.5), (0, 0.5)),
                                                        image("images/ui/panel.svg", GREEN, False)]}]}
    panel = {"name": "Panel", "active": False, "components": [
        rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1)), image(None, [0.118, 0.165, 0.22, 0.8])], "children": [
        turned({"name": "Card", "components": [rect((0, 0), (980, 1200)), image(None, [0.97, 0.98, 1, 1])], "children": [
            label("Title", (0, 510), (900, 110), 72, "", key="gate.title"),
            wrapped(label("Question", (0, 350), (900, 220), 54, "")),
        ] + choices + [bar,
            label("Hint", (0, -420), (900, 90), 48, "", color=CORAL),
            button("Cancel", (0, -515), (440, 150), "images/ui/panel.svg", CORAL,
                   [label("Label", (0, 0), (420, 120), 60, "", key="gate.cancel", color=WHITE, outline=INK)],
                   bindings=[binding(path, "Cancel")])]}, (0, 0), scale=0.85)]}
    fields = {"panel": {"ref": path + "/Panel"}, "question": {"ref": card + "/Question"},
              "hint": {"ref": card + "/Hint"}, "progress": {"ref": card + "/Progress/Fill"},
              "choices": [{"ref": card + "/Choice%d" % i} for i in range(6)],
              "onPassed": on_passed or [], "postOnPassed": post_on_passed or []}
    return {"name": name, "components": [rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1)),
                                         {"type": "ParentsGate", "fields": fields}], "children": [panel]}


def parents_entry(canvas_path):
    """The way to the parents' page, in the settings drop-down: through its gate."""
    return button("ParentsButton", (0, 0), (300, 150), "images/ui/panel.svg", SKY,
                  [label("Label", (0, 0), (290, 140), 48, "", key="menu.parents", color=WHITE, outline=INK)],
                  bindings=[binding(canvas_path + "/GateParents", "Open")])


def main_menu_gates(canvas_path):
    """What the main menu adds for grown-ups: the gates in front of the parents' page (its entry
    is in the settings drop-down) and of the store page."""
    return [parents_gate("GateRate", canvas_path,
                         on_passed=[binding(canvas_path + "/PanelButtons/PageRight/RateUs", "ButtonRateNow")]),
            parents_gate("GateParents", canvas_path, post_on_passed=["ScreenToParents"])]


def range_balloon(op, i, rng):
    """A range's balloon: the number on it, its best score under a star below it."""
    x = -250 if i % 2 == 0 else 250
    y = 260 if i < 2 else -420
    balloon = button(
        "Button%d" % rng, (x, y), (400, 540), "images/balloon.svg", BALLOONS[i],
        [label("Range", (0, 50), (360, 260), 170, str(rng), color=WHITE, outline=INK),
         {"name": "Star", "components": [rect((-95, -330), (110, 110)), image("images/ui/icon_star.svg", WHITE, False, True)]},
         # Left-aligned from a gap after the star, so a longer score grows away from it.
         label("Score", (85, -330), (220, 110), 76, "0", color=INK, align=3)],
        events=["SetGUIFadeTo0", "ScreenToTask%s%d" % (op, rng)])
    balloon["components"][1]["fields"]["preserveAspect"] = True
    # Landscape: the four in one row.
    return turned(balloon, ((i - 1.5) * 440, 0), scale=0.92)


def level_menu(is_add):
    op = "Add" if is_add else "Sub"
    canvas_path = "LevelMenu/CanvasLevelMenu"
    buttons = [range_balloon(op, i, rng) for i, rng in enumerate((10, 20, 50, 100))]
    # Top left: at the bottom it covered the best score under the 50 balloon.
    back = button("ButtonBack", (140, -140), (190, 190), "images/ui/button_back.svg", WHITE, [],
                  events=["Back"], anchor=(0, 1))
    back["components"][1]["fields"]["preserveAspect"] = True
    cv = canvas("CanvasLevelMenu", [
        sky(), hill(),
        turned(label("Title", (0, -200), (1040, 200), 120, "+" if is_add else "\u2212", color=WHITE, anchor=(0.5, 1),
                     outline=INK), (0, -115), (400, 160)),
        turned(label("Caption", (0, -360), (1040, 120), 72, "", key="menu.addition" if is_add else "menu.subtraction",
                     color=WHITE, anchor=(0.5, 1), outline=INK), (0, -235)),
    ] + buttons + [back], extra=[{"type": "MenuKeys", "fields": {}}, {"type": "MenuMusic", "fields": {}}])
    scores = {"topScore%d" % r: {"ref": canvas_path + "/Button%d/Score" % r} for r in (10, 20, 50, 100)}
    scores["isAdd"] = is_add
    return {"objects": [camera(), {"name": "LevelMenu", "components": [{"type": "AddSubMenu", "fields": scores}],
                                   "children": [cv]}]}


def write_animation(name, data):
    path = os.path.join(ROOT, "..", "animations", name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=0, separators=(",", ":"))
        f.write("\n")


def write(name, scene):
    with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as f:
        # One value a line, without indentation: the installed game stays small, diffs stay readable.
        json.dump(scene, f, ensure_ascii=False, indent=0, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    for name, data in drop_down_animations().items():
        write_animation(name, data)
    write("Boot", boot())
    write("MenuMain1", main_menu())
    write("MenuLevelAdd", level_menu(True))
    write("MenuLevelSub", level_menu(False))
