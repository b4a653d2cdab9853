"""A routine's page and the Achievements page end to end: the page opens from its card's name in the
Routines view and Escape goes back, then closes the view; the Abilities tab shows the achievement the
log earned; looking at either writes nothing."""
import datetime
import unittest

from kvdrive import E2ETest, poll, sidebar_tab

HEADER = (14, 14, 28)
MODAL_BAND = (25, 18, 50)
MODAL_FILL = (15, 11, 32)
GOLD_L = (232, 188, 72)
BAND_POINT = (500, 30)
CARD_NAME = (132, 132)       # the first card's name in the Routines view
STRENGTH_BAR = (180, 106)    # the page's strength bar, where the view has nothing
FIRST_MEDAL = (218, 178)     # "First quest completed" on the Achievements page


class LongViewsTest(E2ETest):
    def wait_pixel(self, point, want, timeout=5):
        return poll(lambda: self.k.pixel(*point), want, timeout, step=0.2)

    def test_a_routines_page_and_the_achievements_open_and_escape_closes_them(self):
        k = self.k
        today = datetime.date.today()
        start = today - datetime.timedelta(days=20)
        routines = ("# Kestovar Routines\n\nROUTINE\nname=Stretch\nnote=\nrule=every day\nxp=10\ncp=0\n"
                    f"start={start}\ndone={start}..{today}\n---\n")
        log = f"{today}T08:00:00\tquest_completed\tindex=0\tname=Herbs\n"
        k.write("saves/routines.txt", routines)
        k.write("saves/history.txt", log)
        k.start()

        k.key("r")
        self.assertEqual(self.wait_pixel(BAND_POINT, MODAL_BAND), MODAL_BAND)
        self.assertEqual(k.pixel(*STRENGTH_BAR), MODAL_FILL, "the view, before")
        k.click(*CARD_NAME)
        self.assertNotEqual(self.wait_pixel(STRENGTH_BAR, lambda c: c != MODAL_FILL), MODAL_FILL, "the page")
        k.key("Escape")
        self.assertEqual(self.wait_pixel(STRENGTH_BAR, MODAL_FILL), MODAL_FILL, "back to the view")
        self.assertEqual(k.pixel(*BAND_POINT), MODAL_BAND)
        k.key("Escape")
        self.assertEqual(self.wait_pixel(BAND_POINT, HEADER), HEADER, "the view closed")

        k.click(*sidebar_tab("Abilities"))
        self.assertEqual(self.wait_pixel(FIRST_MEDAL, GOLD_L), GOLD_L, "the first quest's medal, earned")
        k.key("Escape")
        self.assertTrue(k.running(), "Escape closes no window")
        self.assertEqual(k.close(), 0)
        self.assertEqual(k.read("saves/routines.txt"), routines, "looking writes nothing")
        self.assertEqual(k.read("saves/history.txt"), log)


if __name__ == "__main__":
    unittest.main()
