#!/usr/bin/env python3
"""Writes the two task scenes, assets/scenes/LevelTaskAdd.json and LevelTaskSub.json.

Both share one layout; they differ only in the task manager's `Add` flag and the scene's name.
The layout is for a portrait view 9 units wide and 16 high (the camera's orthographic size is
8): the tree stands on the right, the birds wait on a log at the bottom left, the answer
balloons drift over the left and centre sky. A wider window shows more sky at the sides, a
narrower one less, so nothing a child must reach reaches farther out than 4 units from the
centre: a phone of 9:18 still shows all of it.

Run it again after changing the layout: python3 tools/make_task_scenes.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

INK = [0.118, 0.165, 0.22, 1]  # outlines and the task text (#1E2A38)
WHITE = [1, 1, 1, 1]

# ---- helpers ----------------------------------------------------------------------------------


def obj(name, pos=None, children=None, components=None, tag=None, layer=None, scale=None, rotation=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    transform = {}
    if pos is not None:
        transform["position"] = [round(v, 3) for v in pos]
    if rotation is not None:
        transform["rotation"] = rotation
    if scale is not None:
        transform["scale"] = scale
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def sprite(image, order, layer="Default", color=None, flip=False):
    fields = {"sprite": image, "sortingOrder": order}
    if layer != "Default":
        fields["sortingLayerName"] = layer
    if color:
        fields["color"] = color
    if flip:
        fields["flipX"] = True
    return comp("SpriteRenderer", **fields)


def ref(path):
    return {"ref": path}


def prefab(path):
    return {"prefab": path}


def rect(anchor, pivot, pos, size):
    return comp("RectTransform", anchorMin=anchor, anchorMax=anchor, pivot=pivot, anchoredPosition=pos,
                sizeDelta=size)


# On a landscape window the canvas follows the height as the world does, so a corner control
# would shrink with it to a thumb's tip; there it grows by this much, about its corner.
LANDSCAPE_CORNER_SCALE = 1.6


def grown_in_landscape(anchor, pivot, pos, size):
    return comp("OrientationLayout", landscapeAnchorMin=anchor, landscapeAnchorMax=anchor, landscapePivot=pivot,
                landscapeAnchoredPosition=pos, landscapeSizeDelta=size, landscapeScale=LANDSCAPE_CORNER_SCALE)


# ---- the world --------------------------------------------------------------------------------

TRUNK_X = 2.75
# Where answer balloons appear and drift: the left and centre sky, clear of the tree.
# The lowest are high enough for a balloon's string to end above the birds' heads.
WAYPOINTS = [(-3.0, 3.3), (-0.9, 3.7), (0.3, 1.6), (-2.6, 0.9), (-0.7, -0.2), (-3.0, -1.9), (-1.3, -2.2),
             (0.3, -1.5)]


def sky():
    """The gradient, the scatter of clouds, the sun with its horizon, and the waypoints."""
    return obj("Sky", children=[
        obj("Gradient", pos=(0, 0, 0), scale=[60, 1.0, 1],
            components=[sprite("images/sky.svg", 0, layer="Background")]),
        # The scatter spreads its clouds over 80 x 80 units; a density of 0.8 puts about seven
        # in a portrait view.
        obj("Clouds", components=[comp("Background", tilePrefab=[prefab("prefabs/Cloud1.json"),
                                                                    prefab("prefabs/Cloud2.json"),
                                                                    prefab("prefabs/Cloud3.json")],
                                       random=True, density=0.8)]),
        # The sun sinks along the left of the sky and sets behind the near hill. It is drawn above
        # the still scenery (the tree, the houses, the log), so that its moving does not make
        # them be drawn again every frame; only the near hill stands over it.
        obj("Sun", pos=(-3.1, 4.85, 0), scale=[0.8, 0.8, 1], components=[sprite("images/sun.svg", 15)]),
        obj("Horizon", pos=(-3.3, -5.6, 0)),
        # Every waypoint has the name the balloons' movers look for, so each stands under a place
        # of its own that the task manager's list can name. Each has its own tag: a mover
        # takes a new target when it reaches a waypoint with its target's tag.
        obj("Waypoints", children=[
            obj("Spot%d" % (i + 1), pos=(x, y, 0), children=[
                obj("Waypoint_AI_letter", tag="WP%d" % (i + 1), layer=11,
                    components=[comp("CircleCollider2D", radius=0.35, isTrigger=True)])])
            for i, (x, y) in enumerate(WAYPOINTS)]),
    ])


def branch(index, y, left):
    """A branch object stands where the bird sits on it; its picture hangs off the trunk."""
    if left:
        seat_x, art = TRUNK_X - 1.15, obj("Art", pos=(-0.05, -0.04, 0), components=[sprite("images/tree_branch.svg", 1, flip=True)])
    else:
        # The right side is short: a 9-unit view ends 1.75 units right of the trunk.
        seat_x, art = TRUNK_X + 0.8, obj("Art", pos=(0.16, -0.04, 0), scale=[0.8, 0.8, 1],
                                         components=[sprite("images/tree_branch.svg", 1)])
    return obj("Branch%d" % index, pos=(seat_x, y, 0), tag="Branch", children=[art])


def house(index, x):
    """A house object stands at the door, where its bird settles; the picture sits around it."""
    return obj("House%d" % index, pos=(x, 4.55, 0), children=[
        obj("Art", pos=(0, 0.13, 0), scale=[0.85, 0.85, 1], components=[sprite("images/bird_house.svg", 10)])])


def tree():
    """The tree the birds climb: six branches in zig-zag, lowest first, and three houses on top."""
    heights = [-3.5, -2.3, -1.1, 0.1, 1.3, 2.45]
    return obj("Tree", children=[
        obj("Trunk", pos=(TRUNK_X, -0.6, 0), components=[sprite("images/tree_trunk.svg", 2)]),
        *[branch(i + 1, y, left=(i % 2 == 0)) for i, y in enumerate(heights)],
        obj("Crown", pos=(TRUNK_X, 3.75, 0), components=[sprite("images/tree_crown.svg", 3)]),
        obj("Houses", children=[house(1, TRUNK_X - 1.1), house(2, TRUNK_X), house(3, TRUNK_X + 1.1)]),
    ])


def ground():
    """The hill, and the log with the three start perches."""
    perch_y = -5.29
    return obj("Ground", children=[
        obj("Hill", pos=(0, -5.45, 0), scale=[1, 1.3, 1], components=[sprite("images/hill.svg", 0)]),
        obj("NearHill", pos=(-3.8, -6.15, 0), components=[sprite("images/hill_near.svg", 16)]),
        obj("Log", pos=(0, -5.55, 0), components=[sprite("images/perch_log.svg", 10)]),
        # The first bird waits nearest the tree, so that no bird climbs over the others.
        obj("Perches", children=[obj("Perch%d" % (i + 1), pos=(x, perch_y, 0))
                                 for i, x in enumerate([1.1, 0, -1.1])]),
    ])


# ---- the interface ----------------------------------------------------------------------------

START_Y = 60  # canvas units above the middle of the screen

def text(value, size, color=INK, outline=None, outline_width=0, bold=True, align=4):
    fields = {"text": value, "fontSize": size, "fontStyle": 1 if bold else 0, "alignment": align,
              "horizontalOverflow": 1, "color": color, "raycastTarget": False}
    if outline:
        fields["outlineColor"] = outline
        fields["outlineWidth"] = outline_width
    return comp("Text", **fields)


def counter(name, anchor, pivot, x, icon):
    """A points counter: a rounded panel with an icon and the number; pop-ups rise from below it."""
    return obj(name, components=[
        rect(anchor, pivot, [x, -24], [270, 117]),
        grown_in_landscape(anchor, pivot, [x, -24], [270, 117]),
        comp("Image", sprite="images/ui/panel.svg", raycastTarget=False, sliceBorder=62, sliceScale=0.9),
        comp("ScoreAdder", scoreText=ref("Canvas/%s/Score" % name), scoreTextFader=ref("Canvas/%s/PopUpStart" % name),
             scorePrefab=prefab("prefabs/ScorePopUp.json")),
    ], children=[
        obj("Icon", components=[rect([0, 0.5], [0.5, 0.5], [62, 3], [84, 84]),
                                comp("Image", sprite=icon, preserveAspect=True, raycastTarget=False)]),
        obj("Score", components=[rect([0, 0.5], [0, 0.5], [112, 0], [150, 110]), text("0", 76, align=3)]),
        obj("PopUpStart", components=[rect([0.5, 0.5], [0.5, 0.5], [20, -120], [200, 80]), text("", 64)]),
    ])


def start_button():
    """The big green Start: posts "NewTask", then drops away so the sky is free for the balloons.

    It shows a play sign rather than the start word: the task text above says "Let's start!"
    already, and a child who cannot read yet knows the sign. Its animation
    (animations/start_button_hide.json) starts from the button's height, 60."""
    return obj("StartButton", components=[
        rect([0.5, 0.5], [0.5, 0.5], [-100, START_Y], [620, 230]),
        comp("Image", sprite="images/ui/button_start.svg"),
        comp("Button", pressedScale=0.94, onClick=[{"target": ref("Canvas/StartButton"), "operation": "SetTrigger",
                                                     "argument": "text \"hide\""}]),
        comp("ButtonEvents", EventNamesOnClick=["PlayStrak3", "NewTask"]),
        comp("Animator", controller="animations/start_button.controller.json"),
    ], children=[
        obj("Icon", components=[
            rect([0.5, 0.5], [0.5, 0.5], [8, 12], [150, 150]),
            comp("Image", sprite="images/ui/icon_play.svg", preserveAspect=True, raycastTarget=False)]),
    ])


def back_button():
    return obj("BackButton", components=[
        rect([0, 0], [0, 0], [28, 28], [170, 170]),
        grown_in_landscape([0, 0], [0, 0], [28, 28], [170, 170]),
        comp("Image", sprite="images/ui/button_back.svg", preserveAspect=True),
        comp("Button", pressedScale=0.92),
        comp("ButtonEvents", EventNamesOnClick=["PlayStrak1", "Back"]),
    ])


def level_progress():
    """The birds at home, as a bar between the two counters that fills by a third with each bird
    (the level posts "SetSlider"); a house at its end says what it counts. It only shows: not
    interactable, and nothing on it catches a tap meant for the sky."""
    bar = "Canvas/LevelProgress"
    return obj("LevelProgress", components=[
        rect([0.5, 1], [0.5, 1], [-40, -52], [330, 52]),
        grown_in_landscape([0.5, 1], [0.5, 1], [-40, -52], [330, 52]),
        comp("Image", sprite="images/ui/panel.svg", color=[0.85, 0.88, 0.92, 1], raycastTarget=False,
             sliceBorder=62, sliceScale=0.4),
        comp("Slider", interactable=False, fillRect=ref(bar + "/FillArea/Fill")),
        comp("SliderScriptLevelProgress"),
    ], children=[
        obj("FillArea", components=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-12, -12])],
            children=[obj("Fill", components=[
                comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], sizeDelta=[0, 0]),
                comp("Image", sprite="images/ui/panel.svg", color=[0.36, 0.78, 0.34, 1], raycastTarget=False,
                     sliceBorder=62, sliceScale=0.3)])]),
        obj("House", components=[rect([1, 0.5], [0, 0.5], [14, 8], [84, 84]),
                                 comp("Image", sprite="images/bird_house.svg", preserveAspect=True,
                                      raycastTarget=False)]),
    ])


def canvas():
    return obj("Canvas", components=[
        comp("RectTransform"),
        comp("Canvas", sortingOrder=1),
        # The interface follows the screen's height, as the camera does: on any window it keeps
        # its size next to the world, and a wider window only shows more sky at the sides.
        comp("CanvasScaler", referenceResolution=[1080, 1920], matchWidthOrHeight=1),
        # Escape does what the back button does; the level keeps its own music, so no M here.
        comp("MenuKeys", escapeButton=ref("Canvas/BackButton"), musicKey=False),
    ], children=[
        counter("ScorePanel", [0, 1], [0, 1], 24, "images/ui/icon_star.svg"),
        counter("ExtraPanel", [1, 1], [1, 1], -24, "images/ui/icon_balloon.svg"),
        obj("TaskText", components=[rect([0.5, 1], [0.5, 0.5], [0, -232], [1000, 170]),
                                    text("", 120, outline=WHITE, outline_width=9)]),
        level_progress(),
        start_button(),
        back_button(),
    ])


# ---- the level --------------------------------------------------------------------------------

def task_manager(add):
    return obj("TaskManager", components=[comp(
        "TaskManagerAddBirds",
        Add=add,
        audioSourceMusic=ref("Music"),
        BaloonRainHolder=ref("RainHolder"),
        birdListPrefabHolder=[prefab("prefabs/Bird%d.json" % i) for i in (1, 2, 3)],
        cactus=ref("Tree"),
        EmptyBaloonHolder=prefab("prefabs/RainBalloon.json"),
        end1=ref("Tree/Houses/House1"), end2=ref("Tree/Houses/House2"), end3=ref("Tree/Houses/House3"),
        NumberHolder=prefab("prefabs/AnswerBalloon.json"),
        Rocket=prefab("prefabs/Rocket.json"),
        SpawnPoint=ref("RainSpawnPoint"),
        rainClearOf=[ref("Canvas/ScorePanel"), ref("Canvas/ExtraPanel")],
        start1=ref("Ground/Perches/Perch1"), start2=ref("Ground/Perches/Perch2"),
        start3=ref("Ground/Perches/Perch3"),
        sunTimer=ref("SunTimer"),
        text=ref("Canvas/TaskText"),
        timeDelayNewBaloon=0.14,
        waypointsTransformList=[ref("Sky/Waypoints/Spot%d/Waypoint_AI_letter" % (i + 1))
                                for i in range(len(WAYPOINTS))],
    )])


def scene(name, add):
    manager = task_manager(add)
    return {"objects": [
        obj("Main Camera", pos=(0, 0, -10), tag="MainCamera", components=[
            comp("Camera", orthographicSize=8, backgroundColor=[0.431, 0.776, 1, 1]),
            comp("Fading"),
            # When the level is over the view closes in on the tree and its three birds at
            # home, gently enough to keep them in sight until the level menu comes.
            comp("ZoomInCamera", fadeSpeed=0.6),
        ]),
        obj("Music", components=[comp("AudioSource", clip="audio/music_level.ogg", loop=True, playOnAwake=False,
                                      volume=0.55)]),
        sky(),
        tree(),
        ground(),
        # Rain balloons start just above the top edge; rockets steer for the middle of the sky.
        obj("RainSpawnPoint", pos=(0, 9.0, 0)),
        obj("RainHolder"),
        obj("RocketTarget", pos=(0, 3.0, 0)),
        obj("SunTimer", components=[comp("TimerSunScript", sun=ref("Sky/Sun"), horison=ref("Sky/Horizon"))]),
        canvas(),
        manager,
    ]}


def write(name, add):
    path = os.path.join(ROOT, "assets", "scenes", name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene(name, add), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(path)


if __name__ == "__main__":
    write("LevelTaskAdd", True)
    write("LevelTaskSub", False)
