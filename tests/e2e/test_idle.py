"""Idle end to end: the real program presents (next to) nothing while nothing can change, wakes at once
for a key, a click or a resize and shows what changed, and draws the toast to its end. Presents are
counted from the X server's side (kv_count_presents); Xvfb's software GL runs at 30-50 fps."""
import subprocess
import time
import unittest

from kvdrive import E2ETest, poll

BAR = (4, 4, 10)
VIOLET = (33, 33, 57)  # the active sidebar row
PANEL = (18, 18, 34)
HEADER = (14, 14, 28)
# Waking is a poll away, then one frame of software GL: far below this even on a busy machine; a loop
# that did not wake would wait for its next timed change, and an idle Stats tab has none.
WAKE_WITHIN = 0.5
A_FEW = 3


def sidebar_row(i):
    return 150, 118 + 46 * i + 30


class IdleTest(E2ETest):
    def idle_presents(self):
        """Presents over one second of no input, after a second to settle."""
        time.sleep(1.0)
        return self.k.presents(1.0).times()

    def assertWakesAtOnce(self, action):
        counter = self.k.presents(2.0)
        t0 = time.monotonic()
        action()
        after = [t for t in counter.times() if t >= t0]
        self.assertTrue(after, "nothing was presented")
        self.assertLess(after[0] - t0, WAKE_WITHIN)

    def click_held(self, cx, cy):
        """The pointer goes there first, so that the button going down is the event measured."""
        sx, sy = self.k.to_window(cx, cy)
        self.k.xdo("mousemove", str(sx), str(sy))
        time.sleep(0.3)
        self.assertWakesAtOnce(lambda: self.k.xdo("mousedown", "1"))
        time.sleep(0.1)
        self.k.xdo("mouseup", "1")

    def test_idle_presents_a_few_frames_and_wakes_at_once_for_key_click_and_resize(self):
        self.k.start()
        self.assertLessEqual(len(self.idle_presents()), A_FEW)

        self.assertWakesAtOnce(lambda: self.k.key("Down"))
        self.assertEqual(self.k.pixel(*sidebar_row(1)), VIOLET, "Attributes is shown as the active tab")
        self.assertLessEqual(len(self.idle_presents()), A_FEW)

        self.click_held(150, 118 + 46 * 2 + 20)
        self.assertEqual(self.k.wait_for_pixel(*sidebar_row(2), VIOLET), VIOLET, "Skills is shown as the active tab")
        self.assertLessEqual(len(self.idle_presents()), A_FEW)

        self.assertWakesAtOnce(lambda: self.k.xdo("windowsize", self.k.wid, "1000", "700"))
        self.assertEqual(poll(lambda: tuple(self.k.geometry()[2:]), (1000, 700), 5), (1000, 700))
        # s = 1000 / 900: the canvas is 667 high, with bars of 16 above and below.
        self.assertEqual(self.k.wait_for_pixel(450, -10, BAR), BAR, "the bar above the canvas")
        self.assertEqual(self.k.wait_for_pixel(880, 100, HEADER), HEADER, "the canvas at its new size")
        self.assertLessEqual(len(self.idle_presents()), A_FEW)
        self.assertEqual(self.k.close(), 0)

    def test_the_toast_is_drawn_to_its_end_then_the_program_sleeps(self):
        self.k.start()
        self.k.click(96, 321)  # Quests, on its "Quests" page
        time.sleep(0.5)
        gen = self.k.to_window(697, 547)  # "Generate Quest"
        self.k.xdo("mousemove", str(gen[0]), str(gen[1]))
        time.sleep(0.3)
        counter = self.k.presents(2.0)
        t0 = time.monotonic()
        self.k.xdo("mousedown", "1")
        time.sleep(0.1)
        self.k.xdo("mouseup", "1")
        r, g, b = self.k.wait_for_pixel(880, 531, lambda c: c[1] > c[0] + 40, timeout=2.0)
        self.assertGreater(g, r + 40, "the green toast is on screen before its 2.5 s are over")
        frames = [t for t in counter.times() if t >= t0 + 0.3]
        # Sliding in, then fading: drawn all along, at whatever rate the software GL manages.
        self.assertGreaterEqual(len(frames), 20, "the toast was not animated")
        self.assertEqual(self.k.wait_for_pixel(880, 531, PANEL), PANEL,
                         "gone from the screen after 2.5 s, not left behind")
        self.assertLessEqual(len(self.idle_presents()), A_FEW, "asleep again")
        self.assertEqual(self.k.close(), 0)


if __name__ == "__main__":
    unittest.main()
