"""What a screen reader reads of the program through AT-SPI, and what the screen shows, for
a11y_e2e.sh. Run with the system's python3 (python3-gi, gir1.2-atspi-2.0).

  a11y_reader.py fields                 each spin button: name, value, minimum, maximum
  a11y_reader.py total                  the total of the memory line, in MB
  a11y_reader.py links                  each link: name and its actions
  a11y_reader.py act ROLE NAME ACTION   carries out the action of the named node
  a11y_reader.py heard ROLE NAME ACTION  carries out the action and prints the values that the
                                        node announced as changed within 5 s
  a11y_reader.py popup                  the open pop-up menu's items: role, name, checked
  a11y_reader.py focused                the focused node: role, name, x y width height
  a11y_reader.py places ROLE...         each node of these roles: role, name, x y width height
  a11y_reader.py controls               the window's client area, then each node shown inside it:
                                        its path of child indices, role, name, x y width height
  a11y_reader.py differ A.ppm B.ppm X Y W H INSET
                                        how many pixels of the box differ between two
                                        screenshots, less the box INSET pixels inside it
  a11y_reader.py contrast SHOT.ppm ROLE  for each node of the role, the contrast of its text
                                        at rest (the screenshot taken with nothing hovered)
Fields are separated by tabs; a program that is not on the bus gives status 2.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "Tavorix":
            return app
    sys.exit(2)


def nodes(node=None):
    node = node or application()
    yield node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from nodes(child)


def has(node, state):
    return node.get_state_set().contains(state)


def place(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def named(role, name):
    for node in nodes():
        if node.get_role_name() == role and node.get_name() == name:
            return node
    sys.exit("no %s named %r" % (role, name))


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(index) for index in range(action.get_n_actions())]


def fields():
    for node in nodes():
        if node.get_role_name() == "spin button":
            value = node.get_value_iface()
            if value is None:
                sys.exit("spin button %r has no value" % node.get_name())
            print("\t".join([node.get_name()] + [
                "%g" % figure for figure in (value.get_current_value(),
                                             value.get_minimum_value(),
                                             value.get_maximum_value())]))


def total():
    for node in nodes():
        name = node.get_name() or ""
        if node.get_role_name() == "label" and name.startswith("Free Physical Memory:"):
            print("".join(ch for ch in name.split("/")[1] if ch.isdigit()))
            return
    sys.exit("no memory line")


def links():
    for node in nodes():
        if node.get_role_name() == "link":
            print("\t".join([node.get_name()] + actions(node)))


def act(role, name, wanted):
    node = named(role, name)
    names = actions(node)
    if wanted not in names:
        sys.exit("%s %r has the actions %r" % (role, name, names))
    node.get_action_iface().do_action(names.index(wanted))


def heard(role, name, wanted):
    from gi.repository import GLib
    node = named(role, name)
    values = []

    def changed(event):
        if event.source == node:
            values.append(node.get_value_iface().get_current_value())
            loop.quit()

    loop = GLib.MainLoop()
    listener = Atspi.EventListener.new(changed)
    listener.register("object:property-change:accessible-value")
    act(role, name, wanted)
    GLib.timeout_add(5000, loop.quit)
    loop.run()
    listener.deregister("object:property-change:accessible-value")
    for value in values:
        print("%g" % value)


def popup():
    app = application()
    for index in range(app.get_child_count()):
        menu = app.get_child_at_index(index)
        if menu is None or menu.get_role_name() != "popup menu":
            continue
        if not has(menu, Atspi.StateType.SHOWING):
            continue
        for item_index in range(menu.get_child_count()):
            item = menu.get_child_at_index(item_index)
            checked = "checked" if has(item, Atspi.StateType.CHECKED) else "-"
            print("\t".join([item.get_role_name(), item.get_name(), checked]))
        return
    sys.exit(1)


def focused():
    for node in nodes():
        if has(node, Atspi.StateType.FOCUSED) and node.get_role_name() != "frame":
            print("\t".join([node.get_role_name(), node.get_name()] +
                            [str(figure) for figure in place(node)]))
            return
    sys.exit(1)


def places(roles):
    for node in nodes():
        if node.get_role_name() in roles:
            print("\t".join([node.get_role_name(), node.get_name()] +
                            [str(figure) for figure in place(node)]))


def controls():
    # The main window is the application's frame; below its menu bar, the filler.
    def child_of(node, role):
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None and child.get_role_name() == role:
                return child
        sys.exit("no %s in the %s" % (role, node.get_role_name()))
    client = child_of(child_of(application(), "frame"), "filler")

    def walk(node, path):
        if not has(node, Atspi.StateType.SHOWING):
            return
        print("\t".join([path or "-", node.get_role_name(), node.get_name()] +
                        [str(figure) for figure in place(node)]))
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                walk(child, "%s/%d" % (path, index))
    walk(client, "")


def read_ppm(path):
    with open(path, "rb") as shot:
        data = shot.read()
    fields_read, at = [], 0
    while len(fields_read) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields_read.append(data[at:end])
        at = end
    if fields_read[0] != b"P6" or fields_read[3] != b"255":
        sys.exit("not an 8-bit PPM: %s" % path)
    width, height = int(fields_read[1]), int(fields_read[2])
    return width, height, data[at + 1:]


def luminance(rgb):
    def linear(channel):
        channel /= 255.0
        return channel / 12.92 if channel <= 0.03928 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def ratio(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


# Where the text of a control lies inside its box: a button's bevel, a field's frame and arrows
# are no part of it.
INSETS = {"push button": (4, 4, 4, 4), "spin button": (3, 3, 18, 3), "link": (0, 0, 0, 0)}


def contrast(path, role):
    width, height, pixels = read_ppm(path)
    left_in, top_in, right_in, bottom_in = INSETS[role]
    for node in nodes():
        if node.get_role_name() != role:
            continue
        x, y, w, h = place(node)
        counts = {}
        for row in range(max(y + top_in, 0), min(y + h - bottom_in, height)):
            for column in range(max(x + left_in, 0), min(x + w - right_in, width)):
                at = 3 * (row * width + column)
                rgb = tuple(pixels[at:at + 3])
                counts[rgb] = counts.get(rgb, 0) + 1
        if not counts:
            sys.exit("%s %r is off the screen" % (role, node.get_name()))
        background = max(counts, key=counts.get)
        # The text's own colour is what its fully covered pixels show: the farthest from the
        # background of the colours drawn.
        text = max(counts, key=lambda rgb: ratio(rgb, background))
        print("%s\t%s\t%.2f\t#%02x%02x%02x on #%02x%02x%02x" % (
            (role, node.get_name(), ratio(text, background)) + text + background))


def differ(first_path, second_path, x, y, w, h, inset):
    width, height, first = read_ppm(first_path)
    if read_ppm(second_path)[:2] != (width, height):
        sys.exit("the screenshots differ in size")
    second = read_ppm(second_path)[2]
    count = 0
    for row in range(max(y, 0), min(y + h, height)):
        for column in range(max(x, 0), min(x + w, width)):
            if inset and x + inset <= column < x + w - inset and y + inset <= row < y + h - inset:
                continue
            at = 3 * (row * width + column)
            if first[at:at + 3] != second[at:at + 3]:
                count += 1
    print(count)


def main(args):
    command = args[0]
    if command == "fields":
        fields()
    elif command == "total":
        total()
    elif command == "links":
        links()
    elif command == "act":
        act(args[1], args[2], args[3])
    elif command == "heard":
        heard(args[1], args[2], args[3])
    elif command == "popup":
        popup()
    elif command == "focused":
        focused()
    elif command == "places":
        places(args[1:])
    elif command == "controls":
        controls()
    elif command == "differ":
        differ(args[1], args[2], *(int(figure) for figure in args[3:8]))
    elif command == "contrast":
        contrast(args[1], args[2])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    import warnings
    warnings.simplefilter("ignore", DeprecationWarning)
    main(sys.argv[1:])
