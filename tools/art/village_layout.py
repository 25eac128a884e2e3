"""Where things stand in the village hub, shared by the picture behind it (village_picture.py) and
the signs of its layout symbol (tools/movies/village.py), so that every sign hangs on the place it
names. Coordinates are stage points of the 960 x 640 stage.

The status bar covers the top (0 to 64 across, its face medallion down to 100 on the left, its
small buttons down to 106 on the right); the game puts the free chests at (570, 515) and
(700, 515) and moves the shop's sign to y 515, so the shop front and the chests share the bottom
of the square."""
from collections import namedtuple

# A sign: the button's child name, its box (x, y, width, height), its label, its look and the icon
# of the common set drawn on it.
Sign = namedtuple("Sign", "name x y w h label style icon")

SIGNS = [
    # The shrine on the hill: a lantern plaque under its eaves.
    Sign("btnGuardian", 389, 118, 184, 64, "Guardians", "plaque", "guardian"),
    # The tama workshop on the right, its glowing kiln.
    Sign("btnTama", 804, 128, 128, 64, "Tama", "lantern", "tama"),
    # The gate to the forest on the left, the quest board hung on it.
    Sign("btnQuest", 34, 226, 146, 70, "Quests", "gate", "quest"),
    # The player's house: a plaque over its door.
    Sign("btnProfile", 220, 248, 160, 64, "Profile", "plaque", "profile"),
    # The festival banner by the square (hidden until the server shows it).
    Sign("btnEvent", 396, 226, 120, 64, "Event", "banner", "event"),
    # The teahouse where friends meet: a red lantern sign.
    Sign("btnSocial", 566, 232, 162, 64, "Friends", "lantern", "friends"),
    # The crier's board with the news of the village.
    Sign("btnNews", 782, 250, 128, 64, "News", "board", "news"),
    # The task board by the path.
    Sign("btnTask", 146, 356, 128, 64, "Tasks", "board", "task"),
    # The post box in the square.
    Sign("btnMail", 452, 346, 116, 64, "Mail", "post", "mail"),
    # The market stalls on the right.
    Sign("btnMarket", 686, 372, 146, 64, "Market", "awning", "market"),
    # The training ground at the bottom left.
    Sign("btnArena", 40, 486, 136, 66, "Arena", "board", "arena"),
    # The shop at the bottom, beside its two free chests.
    Sign("btnPayment", 390, 515, 150, 100, "Shop", "noren", "shop"),
    # Two small signs that only the server's switches show.
    Sign("btnChat", 844, 474, 104, 56, "Chat", "post", "chat"),
    Sign("btnCode", 844, 560, 104, 56, "Code", "post", "code"),
]

# The free chests the game draws at these places (its own table), and their pictures' size.
CHESTS = [(570, 515), (700, 515)]
CHEST_W, CHEST_H = 116, 120


def sign(name):
    return next(s for s in SIGNS if s.name == name)
