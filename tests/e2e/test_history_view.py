"""The History view end to end: H and the header's button open it over a real log, Escape closes it, and
reading the log leaves it as it was."""
import datetime
import unittest

from kvdrive import E2ETest, poll

HEADER = (14, 14, 28)
MODAL_BAND = (25, 18, 50)
XP_BAR = (80, 175, 255)
BAND_POINT = (500, 30)        # the view's title band, over the header's empty middle
TODAY_BAR = (130 + 23 * 29 + 11, 200)  # inside today's bar, the tallest
HISTORY_BUTTON = (825, 40)


def stamp(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S")


class HistoryViewTest(E2ETest):
    def setUp(self):
        super().setUp()
        now = datetime.datetime.now().replace(microsecond=0)
        self.log = "".join(
            f"{stamp(now - datetime.timedelta(seconds=i))}\txp\tfrom={1000 - 100 * i}\tto={1100 - 100 * i}\n"
            for i in range(3, -1, -1))
        self.log += f"{stamp(now)}\tquest_deleted\tindex=1\tname=Quest 2: Crystal Recovery\trecord=QUEST\\n---\\n\n"
        self.k.write("saves/history.txt", self.log)

    def wait_pixel(self, point, want, timeout=5):
        return poll(lambda: self.k.pixel(*point), want, timeout, step=0.2)

    def test_h_opens_the_view_and_escape_closes_it(self):
        self.k.start()
        self.assertEqual(self.k.pixel(*BAND_POINT), HEADER)
        self.k.key("h")
        self.assertEqual(self.wait_pixel(BAND_POINT, MODAL_BAND), MODAL_BAND)
        self.assertEqual(self.k.pixel(*TODAY_BAR), XP_BAR, "today's 400 XP as the tallest bar")
        self.k.key("Escape")
        self.assertEqual(self.wait_pixel(BAND_POINT, HEADER), HEADER)
        self.assertTrue(self.k.running(), "Escape closed the view, not the window")

        self.k.click(*HISTORY_BUTTON)
        self.assertEqual(self.wait_pixel(BAND_POINT, MODAL_BAND), MODAL_BAND)
        self.k.key("Escape")
        self.assertEqual(self.wait_pixel(BAND_POINT, HEADER), HEADER)
        self.assertEqual(self.k.close(), 0)
        self.assertEqual(self.k.read("saves/history.txt"), self.log, "reading the log never changes it")


if __name__ == "__main__":
    unittest.main()
