#!/usr/bin/env python3
"""Writes the parents' page (assets/scenes/ParentsPage.json): statistics of one operation and
range, a chart of the scores, the most missed sums, the switches, reset and CSV export. Laid out
in canvas units of a 1080 x 1920 portrait screen; the page shrinks itself to fit other shapes."""
from make_menu_scenes import (CORAL, GREEN, INK, SKY, WHITE, binding, button, camera, canvas, hill, label, rect,
                              image, sky, wrapped, write)

PAGE = "ParentsPage"
CANVAS = PAGE + "/CanvasParents"
CONTENT = CANVAS + "/Content"
CARD = [0.97, 0.98, 1, 0.94]
# Every control's shorter side: 50 px on the smallest window, a 360 x 640 phone (a third of the page).
TARGET = 150


def top(y):
    """A place measured from the top of the page."""
    return 960 - y


def left_label(name, pos, size, font, key=None, value=""):
    labelled = label(name, pos, size, font, value, key=key)
    labelled["components"][1]["fields"]["alignment"] = 3  # middle left
    return labelled


def column(name, x):
    labelled = wrapped(label(name, (x, top(1098)), (450, 255), 30, ""))
    labelled["components"][1]["fields"]["alignment"] = 0  # upper left
    return labelled


def switch(name, key, x, y, operation):
    path = CONTENT + "/" + name
    return {"name": name, "components": [
        rect((x, top(y)), (510, TARGET)), image(None, [1, 1, 1, 0.01]),
        {"type": "Toggle", "fields": {"graphic": {"ref": path + "/Box/Check"},
                                      "onValueChanged": [binding(PAGE, operation)]}},
        {"type": "ToggleEvents", "fields": {}}],
        "children": [
            {"name": "Box", "components": [rect((-201, 0), (100, 100)), image("images/ui/panel.svg", WHITE, False)],
             "children": [{"name": "Check", "components": [rect((0, 0), (64, 64)), image(None, GREEN, False)]}]},
            wrapped(left_label("Label", (59, 0), (390, 140), 34, key=key))]}


def choice(name, text, key, x, y, size, operation, argument=None):
    children = [label("Label", (0, 0), (size[0] - 10, size[1] - 10), 48, text, key=key, color=WHITE, outline=INK)]
    return button(name, (x, top(y)), size, "images/ui/panel.svg", SKY, children,
                  bindings=[binding(PAGE, operation, argument)])


def parents_page():
    ranges = [choice("Range%d" % r, str(r), None, -360 + 240 * i, 435, (210, TARGET), "ShowRange", "int %d" % r)
              for i, r in enumerate((10, 20, 50, 100))]
    chart = {"name": "ChartFrame", "components": [rect((0, top(830)), (920, 160)), image(None, CARD, False)], "children": [
        {"name": "Chart", "components": [rect((0, 0), (880, 130)), {"type": "ScoreChart", "fields": {}}]}]}
    back = button("ButtonBack", (-440, top(110)), (170, 170), "images/ui/button_back.svg", WHITE, [], events=["Back"])
    back["components"][1]["fields"]["preserveAspect"] = True
    content = {"name": "Content", "components": [rect((0, 0), (1080, 1920))], "children": [
        {"name": "Panel", "components": [rect((0, top(975)), (1040, 1830)), image(None, CARD, False)]},
        back,
        label("Title", (60, top(110)), (800, 130), 76, "", key="parents.title"),
        choice("Addition", "", "menu.addition", -240, 275, (440, TARGET), "ShowAddition"),
        choice("Subtraction", "", "menu.subtraction", 240, 275, (440, TARGET), "ShowSubtraction"),
    ] + ranges + [
        label("Shown", (0, top(548)), (1000, 65), 50, ""),
        label("Levels", (0, top(608)), (1000, 55), 40, ""),
        label("Scores", (0, top(663)), (1000, 55), 40, ""),
        label("Counts", (0, top(718)), (1000, 55), 36, ""),
        chart,
        label("MissedHeading", (0, top(940)), (1000, 55), 40, "", key="parents.missed"),
        column("MissedLeft", -240), column("MissedRight", 240),
        switch("ReadAloud", "parents.readAloud", -260, 1307, "SetReadAloud"),
        switch("ShowAnswer", "parents.showAnswer", 260, 1307, "SetShowRightAnswer"),
        switch("CountingAid", "parents.countingAid", -260, 1465, "SetCountingAid"),
        switch("NoTimeLimit", "parents.noTimeLimit", 260, 1465, "SetNoTimeLimit"),
        switch("Music", "parents.music", -260, 1623, "SetMusic"),
        # Beside the music switch: what the last tap on Reset or Export did (a path may wrap).
        wrapped(label("Status", (260, top(1623)), (500, TARGET), 28, "")),
        button("Reset", (-240, top(1781)), (440, TARGET), "images/ui/panel.svg", CORAL,
               [label("Label", (0, 0), (430, TARGET - 10), 42, "", key="parents.reset", color=WHITE, outline=INK)],
               bindings=[binding(PAGE, "ResetHistory")]),
        button("Export", (240, top(1781)), (440, TARGET), "images/ui/panel.svg", GREEN,
               [label("Label", (0, 0), (430, TARGET - 10), 42, "", key="parents.export", color=WHITE, outline=INK)],
               bindings=[binding(PAGE, "ExportCsv")]),
    ]}
    cv = canvas("CanvasParents", [sky(), hill(), content],
                extra=[{"type": "MenuKeys", "fields": {}}, {"type": "MenuMusic", "fields": {}}])
    fields = {"content": {"ref": CONTENT}, "chart": {"ref": CONTENT + "/ChartFrame/Chart"},
              "additionButton": {"ref": CONTENT + "/Addition"}, "subtractionButton": {"ref": CONTENT + "/Subtraction"},
              "rangeButtons": [{"ref": CONTENT + "/Range%d" % r} for r in (10, 20, 50, 100)]}
    for field, name in (("shownText", "Shown"), ("levelsText", "Levels"), ("scoresText", "Scores"),
                        ("countsText", "Counts"), ("missedLeft", "MissedLeft"), ("missedRight", "MissedRight"),
                        ("statusText", "Status"), ("resetLabel", "Reset/Label")):
        fields[field] = {"ref": CONTENT + "/" + name}
    for field, name in (("readAloudToggle", "ReadAloud"), ("showAnswerToggle", "ShowAnswer"),
                        ("countingAidToggle", "CountingAid"), ("noTimeLimitToggle", "NoTimeLimit"),
                        ("musicToggle", "Music")):
        fields[field] = {"ref": CONTENT + "/" + name}
    return {"objects": [camera(), {"name": PAGE, "components": [{"type": "ParentsPage", "fields": fields}],
                                   "children": [cv]}]}


if __name__ == "__main__":
    write(PAGE, parents_page())
