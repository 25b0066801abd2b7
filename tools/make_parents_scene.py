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


def top(y):
    """A place measured from the top of the page."""
    return 960 - y


def left_label(name, pos, size, font, key=None, value=""):
    labelled = label(name, pos, size, font, value, key=key)
    labelled["components"][1]["fields"]["alignment"] = 3  # middle left
    return labelled


def column(name, x):
    labelled = wrapped(label(name, (x, top(1240)), (450, 260), 32, ""))
    labelled["components"][1]["fields"]["alignment"] = 0  # upper left
    return labelled


def switch(name, key, x, y, operation):
    path = CONTENT + "/" + name
    return {"name": name, "components": [
        rect((x, top(y)), (500, 96)), image(None, [1, 1, 1, 0.01]),
        {"type": "Toggle", "fields": {"graphic": {"ref": path + "/Box/Check"},
                                      "onValueChanged": [binding(PAGE, operation)]}},
        {"type": "ToggleEvents", "fields": {}}],
        "children": [
            {"name": "Box", "components": [rect((-205, 0), (84, 84)), image("images/ui/panel.svg", WHITE, False)],
             "children": [{"name": "Check", "components": [rect((0, 0), (54, 54)), image(None, GREEN, False)]}]},
            left_label("Label", (45, 0), (400, 90), 36, key=key)]}


def choice(name, text, key, x, y, size, operation, argument=None):
    children = [label("Label", (0, 0), (size[0] - 10, size[1] - 10), 48, text, key=key, color=WHITE, outline=INK)]
    return button(name, (x, top(y)), size, "images/ui/panel.svg", SKY, children,
                  bindings=[binding(PAGE, operation, argument)])


def parents_page():
    ranges = [choice("Range%d" % r, str(r), None, -360 + 240 * i, 440, (210, 110), "ShowRange", "int %d" % r)
              for i, r in enumerate((10, 20, 50, 100))]
    chart = {"name": "ChartFrame", "components": [rect((0, top(930)), (920, 220)), image(None, CARD, False)], "children": [
        {"name": "Chart", "components": [rect((0, 0), (880, 180)), {"type": "ScoreChart", "fields": {}}]}]}
    back = button("ButtonBack", (-440, top(120)), (170, 170), "images/ui/button_back.svg", WHITE, [], events=["Back"])
    back["components"][1]["fields"]["preserveAspect"] = True
    content = {"name": "Content", "components": [rect((0, 0), (1080, 1920))], "children": [
        {"name": "Panel", "components": [rect((0, top(1010)), (1040, 1740)), image(None, CARD, False)]},
        back,
        label("Title", (60, top(120)), (800, 130), 76, "", key="parents.title"),
        choice("Addition", "", "menu.addition", -240, 290, (440, 120), "ShowAddition"),
        choice("Subtraction", "", "menu.subtraction", 240, 290, (440, 120), "ShowSubtraction"),
    ] + ranges + [
        label("Shown", (0, top(565)), (1000, 90), 54, ""),
        label("Levels", (0, top(650)), (1000, 70), 42, ""),
        label("Scores", (0, top(715)), (1000, 70), 42, ""),
        label("Counts", (0, top(780)), (1000, 70), 38, ""),
        chart,
        label("MissedHeading", (0, top(1080)), (1000, 70), 42, "", key="parents.missed"),
        column("MissedLeft", -240), column("MissedRight", 240),
        switch("ReadAloud", "parents.readAloud", -250, 1420, "SetReadAloud"),
        switch("ShowAnswer", "parents.showAnswer", 250, 1420, "SetShowRightAnswer"),
        switch("CountingAid", "parents.countingAid", -250, 1520, "SetCountingAid"),
        switch("NoTimeLimit", "parents.noTimeLimit", 250, 1520, "SetNoTimeLimit"),
        switch("Music", "parents.music", -250, 1620, "SetMusic"),
        button("Reset", (-240, top(1730)), (440, 110), "images/ui/panel.svg", CORAL,
               [label("Label", (0, 0), (430, 100), 42, "", key="parents.reset", color=WHITE, outline=INK)],
               bindings=[binding(PAGE, "ResetHistory")]),
        button("Export", (240, top(1730)), (440, 110), "images/ui/panel.svg", GREEN,
               [label("Label", (0, 0), (430, 100), 42, "", key="parents.export", color=WHITE, outline=INK)],
               bindings=[binding(PAGE, "ExportCsv")]),
        wrapped(label("Status", (0, top(1840)), (1000, 100), 28, "")),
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
