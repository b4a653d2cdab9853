// name_pool: name pools, their files and roster generation.
#include "name_pool.h"

#include "list_tidy.h"
#include "rng.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Built-in tables (repeats included: the tidy-up of the written files removes them)
// ---------------------------------------------------------------------------------------------

const char *const defaultFirstNames[DEFAULT_FIRST_NAME_COUNT] = {
    "Aeric",    "Bryn",      "Caelum",   "Dahlia",     "Eryndor",   "Fenwick", "Gwyneth",   "Halric",    "Isolde",
    "Joran",    "Kaelith",   "Lysandra", "Marek",      "Nyssa",     "Orrin",   "Perrin",    "Quillan",   "Rowan",
    "Sylas",    "Thessaly",  "Ulric",    "Vesper",     "Wren",      "Xanthe",  "Yorick",    "Zephyra",   "Alaric",
    "Brielle",  "Corvin",    "Delphine", "Emrys",      "Faye",      "Galen",   "Hesper",    "Ivorwen",   "Kestrel",
    "Lucan",    "Mireille",  "Nolwen",   "Osric",      "Alden",     "Aldenor", "Alwyn",     "Ansel",     "Arden",
    "Aric",     "Arlen",     "Armand",   "Abel",       "Adriel",    "Aeron",   "Aidan",     "Alban",     "Albrecht",
    "Alon",     "Alton",     "Amias",    "Andor",      "Anselm",    "Aramis",  "Ariston",   "Arlo",      "Armin",
    "Arnor",    "Asa",       "Ashwin",   "Atreus",     "Aurel",     "Baird",   "Baldric",   "Barret",    "Basil",
    "Beckett",  "Benedict",  "Berengar", "Blaine",     "Borek",     "Brennan", "Briar",     "Brogan",    "Byron",
    "Caiden",   "Callan",    "Calvin",   "Camden",     "Casimir",   "Castor",  "Cato",      "Cedran",    "Cian",
    "Clovis",   "Conall",    "Conrad",   "Corbett",    "Cormac",    "Crispin", "Cyprian",   "Dacre",     "Damon",
    "Darian",   "Darrow",    "Davin",    "Declan",     "Dorianus",  "Drystan", "Duncan",    "Durand",    "Edmund",
    "Edwin",    "Elias",     "Elmar",    "Elwin",      "Emeric",    "Endric",  "Enzo",      "Erland",    "Ernest",
    "Ethan",    "Ewald",     "Fabian",   "Fendrel",    "Fergus",    "Fintan",  "Fletcher",  "Gaius",     "Garin",
    "Gawain",   "Geoffrey",  "Geralt",   "Gerard",     "Gilbert",   "Godfrey", "Grady",     "Griffith",  "Hadley",
    "Hamish",   "Harold",    "Harwin",   "Heath",      "Hector",    "Hugo",    "Ignatius",  "Ingram",    "Isaac",
    "Jacoby",   "Jareth",    "Jericho",  "Joachim",    "Jonas",     "Julian",  "Justus",    "Kaius",     "Karlon",
    "Keegan",   "Keir",      "Kenric",   "Killian",    "Lachlan",   "Lance",   "Lazarus",   "Leander",   "Leif",
    "Lennox",   "Leopold",   "Lloyd",    "Lowen",      "Luther",    "Maddox",  "Malcolm",   "Marcellus", "Marlon",
    "Matthias", "Maxim",     "Milo",     "Montgomery", "Morgan",    "Nash",    "Nathaniel", "Nevan",     "Niklas",
    "Octavian", "Oliver",    "Orlando",  "Orson",      "Pascal",    "Phineas", "Quentin",   "Quintus",   "Rafferty",
    "Raynor",   "Reginald",  "Remus",    "Reynard",    "Roderick",  "Roland",  "Rufus",     "Samwell",   "Sebastian",
    "Severin",  "Sigmund",   "Silvan",   "Stellan",    "Sullivan",  "Talon",   "Tavian",    "Tobias",    "Torin",
    "Trenton",  "Tristanus", "Ulf",      "Uther",      "Valentin",  "Viggo",   "Vincent",   "Wallace",   "Walter",
    "Warrick",  "Weston",    "Wilfred",  "William",    "Winston",   "Wolf",    "Xavier",    "Yestin",    "Yvain",
    "Zavian",   "Zedric",    "Zenon",    "Zeph",       "Zorion",    "Aimon",   "Beltran",   "Caesar",    "Damien",
    "Evren",    "Flavian",   "Hador",    "Isen",       "Jovian",    "Kaine",   "Loric",     "Arwyn",     "Asher",
    "Aster",    "Auron",     "Balin",    "Bastian",    "Belric",    "Beric",   "Bran",      "Brandon",   "Brann",
    "Brom",     "Cadric",    "Cassian",  "Cedric",     "Cillian",   "Corin",   "Cyrus",     "Dain",      "Darian",
    "Daric",    "Darius",    "Dorian",   "Draven",     "Eamon",     "Edric",   "Eldric",    "Elian",     "Ellis",
    "Elric",    "Evander",   "Faelan",   "Falk",       "Finnian",   "Florian", "Garrick",   "Gareth",    "Gavin",
    "Godric",   "Hadrian",   "Harlan",   "Henric",     "Idris",     "Ilan",    "Jarek",     "Jasper",    "Kaden",
    "Kaelan",   "Kaine",     "Kellan",   "Kieran",     "Larkin",    "Leoric",  "Levin",     "Lorcan",    "Lucien",
    "Magnus",   "Malric",    "Mathis",   "Merrick",    "Nerian",    "Niall",   "Oberon",    "Orion",     "Oswin",
    "Percival", "Ragnar",    "Rainer",   "Ronan",      "Soren",     "Stellan", "Tarin",     "Theron",    "Tristan",
    "Valen",    "Varian",    "Victor",   "Wystan",     "Zarek",     "Zorian",  "Adara",     "Adeline",   "Aeliana",
    "Aeris",    "Aila",      "Alina",    "Amaris",     "Anwen",     "Aria",    "Arielle",   "Astrid",    "Aurora",
    "Belinda",  "Briala",    "Brienne",  "Caelia",     "Cassandra", "Celeste", "Cerys",     "Cordelia",  "Daphne",
    "Elara",    "Elena",     "Elise",    "Elyra",      "Esme",      "Evelyn",  "Fiora",     "Freya",     "Genevieve",
    "Giselle",  "Helena",    "Ilyana",   "Iris",       "Jessamine", "Jocelyn", "Kaia",      "Karina",    "Larissa",
    "Leona",    "Lilith",    "Lorelei",  "Lyra",       "Maeve",     "Maris",   "Melisande", "Meridia",   "Morgana",
    "Nadia",    "Naia",      "Nerissa",  "Odette",     "Olwen",     "Ophelia", "Oriana",    "Penelope",  "Rhiannon",
    "Rosalind", "Rowena",    "Sabine",   "Selene",     "Seraphine", "Sigrid",  "Soraya",    "Sylvia",    "Talisa",
    "Talia",    "Thalia",    "Valeria",  "Verena",     "Vivienne",  "Ysolde",  "Zara",      "Zinnia",    "Althea",
    "Bryony",   "Callista",  "Danica",   "Eira",       "Elowen",    "Faelina", "Gwendolyn", "Illyria",   "Jessara",
    "Kalara",   "Linnea",    "Mirabel",  "Nerys",
};

// The bracketed count and the list must change together: one name more than
// DEFAULT_LAST_NAME_COUNT does not compile, while one fewer leaves a null pointer at the end that
// EnsureNamePool would hand on with the rest. Repeats count too: "Everfield" stands here twice and
// takes up two of the places.
const char *const defaultLastNames[DEFAULT_LAST_NAME_COUNT] = {
    "Ashford",     "Blackwood",    "Cinderfell",   "Duskbane",     "Emberlyn",    "Frostvale",    "Greymoor",
    "Hawthorne",   "Ironmark",     "Karsith",      "Lorekeep",     "Moonbrook",   "Nightriver",   "Oakenshield",
    "Ravenscar",   "Stormwarden",  "Thornfield",   "Valemont",     "Wolfsbane",   "Yarrowdale",   "Amberfall",
    "Ashwalker",   "Ashweaver",    "Autumnvale",   "Bearclaw",     "Bitterbrook", "Blackbriar",   "Blackcrest",
    "Blackforge",  "Blackhill",    "Blackriver",   "Blackstone",   "Bloodmoon",   "Bluebrook",    "Brightblade",
    "Brightbrook", "Brightshield", "Bronzebrook",  "Bronzeforge",  "Brookfield",  "Caskwood",     "Cedarbrook",
    "Clearwater",  "Cloudbreaker", "Coldridge",    "Copperhill",   "Crowhaven",   "Crystalbrook", "Darkbriar",
    "Darkcrest",   "Darkgrove",    "Dawnhammer",   "Dawnwatch",    "Deepforge",   "Deepwater",    "Dragonbane",
    "Dragoncrest", "Dragonfall",   "Dragonheart",  "Dragonshield", "Driftwood",   "Duskridge",    "Eaglecrest",
    "Eastbrook",   "Eastwood",     "Ebonbrook",    "Eboncrest",    "Elderbrook",  "Elderstone",   "Elmwood",
    "Everbrook",   "Everfield",    "Everwood",     "Falconcrest",  "Amberstone",  "Arborvale",    "Ashgrove",
    "Ashmere",     "Ashridge",     "Ashstone",     "Autumnbrook",  "Barrowfield", "Bearridge",    "Bellwater",
    "Birchfield",  "Birchgrove",   "Blackbarrow",  "Blackhill",    "Blacklake",   "Blackmarsh",   "Blackpeak",
    "Blackvale",   "Blazeforge",   "Bluefield",    "Bluehaven",    "Boarcrest",   "Boldstone",    "Boulderhall",
    "Brightfield", "Brightvale",   "Brookhaven",   "Brunnhall",    "Burningoak",  "Caskhall",     "Cedarfield",
    "Cedarridge",  "Cloudfield",   "Cloudspire",   "Coldbrook",    "Coldwater",   "Copperbrook",  "Copperfield",
    "Copperridge", "Coralridge",   "Crowfield",    "Crowstone",    "Crystalfall", "Darkfield",    "Darkhall",
    "Darkmoor",    "Dawnfield",    "Dawnspire",    "Deepbrook",    "Deepstone",   "Deerfield",    "Dragonbrook",
    "Dragonspire", "Drybrook",     "Duskhaven",    "Dustvale",     "Eaglefield",  "Earthshield",  "Eastcliff",
    "Eastvale",    "Ebonfield",    "Ebongrove",    "Echowood",     "Elderfield",  "Elmfield",     "Emberfield",
    "Emberforge",  "Everfield",    "Fairbrook",    "Fairfield",    "Falconfield", "Fallowbrook",  "Fernfield",
    "Firebrook",   "Firecliff",    "Firestone",    "Flamebrook",   "Flintbrook",  "Fogfield",     "Foresthall",
    "Foxbrook",    "Foxfield",     "Frostfield",   "Frosthall",    "Frostspire",  "Goldfield",    "Goldforge",
    "Goldenbrook", "Goldenhall",   "Granitebrook", "Graniteridge", "Grayfield",   "Grayforge",    "Greenbrook",
    "Greencrest",  "Greenstone",   "Griffinfield", "Hammerbrook",  "Hammerstone", "Hartfield",    "Hawkridge",
    "Hazelbrook",  "Hazelwood",    "Highforge",    "Hillbrook",    "Hollowstone", "Hornfield",    "Icefield",
    "Ironfield",   "Ironpeak",     "Ivystone",     "Kingsbrook",   "Kingshall",   "Kingsridge",   "Lakefield",
    "Larkfield",   "Lightfield",   "Lioncrest",    "Longbrook",    "Maplebrook",  "Maplefield",   "Marshfield",
    "Mistfield",   "Mistgrove",    "Moonfield",    "Moonstone",    "Mossfield",   "Nightbrook",   "Nightcrest",
    "Nightgrove",  "Northfield",   "Northhall",    "Oakfield",     "Oakforge",    "Oakhall",      "Oldbrook",
    "Oldridge",    "Pinefield",    "Pinehall",     "Quickbrook",   "Rainfield",   "Ravenfield",   "Ravenshade",
    "Redbrook",    "Redforge",     "Redhall",      "Riverfield",   "Riverhall",   "Rockbrook",    "Rockhall",
    "Rosefield",   "Runefield",    "Runehall",     "Sablebrook",   "Sablefield",  "Shadowfield",  "Shadowhall",
    "Shadowstone", "Silverfield",  "Silverhall",   "Skyfield",     "Snowfield",   "Snowhall",     "Southfield",
    "Springfield", "Stagfield",    "Starfield",    "Steelfield",   "Stonefield",  "Stonehall",    "Stormfield",
    "Stormhall",   "Summerbrook",  "Sunfield",     "Swiftfield",   "Thornhall",   "Timberbrook",  "Timberfield",
    "Truefield",   "Valefield",    "Westbrook",    "Westfield",    "Westhall",    "Whitefield",   "Whitegrove",
    "Wildfield",   "Wildhall",     "Windfield",    "Windhall",     "Winterbrook", "Winterfield",  "Wintergrove",
    "Wolfbrook",   "Wolffield",    "Woodhall",     "Woodstone",    "Wyvernfield", "Ashthorn",     "Briarstone",
    "Cinderstone", "Darkstone",    "Emberstone",   "Firebrand",    "Frostbrand",  "Goldbrand",    "Ironbrand",
    "Moonbrand",   "Nightbrand",   "Falconridge",  "Fernbrook",    "Fireforge",   "Fireheart",    "Flintstone",
    "Fogbrook",    "Foxglove",     "Foxhill",      "Frostbrook",   "Frostforge",  "Frostheart",   "Frostmark",
    "Goldbrook",   "Goldcrest",    "Goldleaf",     "Goldridge",    "Goldenfield", "Granitehall",  "Graybrook",
    "Graystone",   "Greenfield",   "Greenhill",    "Greenthorn",   "Griffinbane", "Griffincrest", "Griffinhall",
    "Hammerfall",  "Hartwood",     "Highbrook",    "Highcliff",    "Highfield",   "Hillcrest",    "Hillford",
    "Hollowbrook", "Hollowfield",  "Hornvale",     "Icebrook",     "Iceforge",    "Ironbrook",    "Ironcliff",
    "Ironforge",   "Ironhall",     "Ironridge",    "Kingsfield",   "Kingsford",   "Kingsley",     "Kingsmark",
    "Lakewood",    "Larkspur",     "Lightbringer", "Lightbrook",   "Longfield",   "Longridge",    "Marblehall",
    "Meadowbrook", "Mistbrook",    "Mistvale",     "Mooncrest",    "Moonfall",    "Moonridge",    "Mossbrook",
    "Nightbloom",  "Nightfall",    "Nightshade",   "Northbrook",   "Northcliff",  "Oakbrook",     "Oakridge",
    "Oldfield",    "Pinebrook",    "Pinecrest",    "Pinegrove",    "Quickwater",  "Rainbrook",    "Ravenbrook",
    "Ravencrest",  "Redbrook",     "Redcliff",     "Redfield",     "Redstone",    "Riverbend",    "Riverstone",
    "Rockfield",   "Rosebrook",    "Rowanfield",   "Runeblade",    "Runeforge",   "Runestone",    "Shadowbane",
    "Shadowbrook", "Shadowcrest",  "Shadowfen",    "Shadowforge",  "Shadowgrove", "Silverbrook",  "Silvercrest",
    "Silverforge", "Silverleaf",   "Silverstone",  "Skylark",      "Snowbrook",   "Snowfall",     "Southbrook",
    "Springbrook", "Stagcrest",    "Starbrook",    "Starcrest",    "Steelbrook",  "Steelhammer",  "Stonebridge",
    "Stonebrook",  "Stonecliff",   "Stonefield",   "Stoneforge",   "Stoneridge",  "Stormbrook",   "Stormcliff",
    "Stormcrest",  "Stormforge",   "Summerfield",  "Sunbrook",     "Suncrest",    "Swiftbrook",   "Thornbrook",
    "Timberfall",  "Truebrook",    "Valebrook",    "Valewood",     "Whitebrook",  "Whitecliff",   "Whitefield",
    "Whiteforge",  "Whitehall",    "Wildbrook",    "Wildgrove",    "Windbrook",   "Windcrest",    "Windrider",
    "Winterbrook", "Wintercrest",  "Winterfield",  "Winterhall",   "Woodbrook",   "Woodfield",    "Woodridge",
    "Wyverncrest",
};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

char firstNames[NAME_POOL_CAP][NAME_CAP];
// Rows of firstNames from this index on hold no current name, whatever text is in them. At 0, as
// before the first fill, PopulateRoster generates nobody.
int firstNameCount = 0;
// Filled from its own file and with its own count, so row i here has no tie to row i of
// firstNames. With 1024 rows of 48 bytes the pool takes 49152 bytes.
char lastNames[NAME_POOL_CAP][NAME_CAP];
// Must change together with the rows of lastNames: PopulateRoster draws an index below it and
// reads that row unchecked.
int lastNameCount = 0;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

constexpr int NAME_LINE_CAP = 256; // a line holds at most 255 characters
// The row width is part of the type by which a pool is passed on, so changing the length of a
// guild name without the list reader's word length stops the build here.
static_assert(NAME_CAP == LIST_WORD_CAP, "the pools hold the entries the list reader takes");

// Shared by both pools: tidies the file, then reads it into pool or falls back on table. The
// result is the number of names now in pool, which the caller has to store as that pool's count;
// nothing is stored here.
static int FillPool(const char *path, const char *title, char (*pool)[NAME_CAP], const char *const *table, int count) {
    // Tidying comes before reading, so the pool takes the entries as the tidy-up left them. The
    // other way round, the pool would still hold what the tidy-up had just removed from the file.
    DedupeSortTextFile(path);
    // count tells how many pointers table holds, since the pointer alone does not carry it. Both
    // built-in tables, with 409 and 428 names, fit the pool's 1024 rows.
    return ReadListOrSeed(path, title, "name", pool, NAME_POOL_CAP, NAME_LINE_CAP, table, count);
}

// Whether a member of g already bears exactly this name. strcmp tells upper from lower case, and
// the leader is not looked at, so a generated member may share the leader's name.
static bool InRoster(const Guild *g, const char *name) {
    // Rows from memberCount on may still hold names of an earlier roster and must not count.
    // PopulateRoster relies on this: it sets memberCount to 0 and raises it with each member it
    // writes.
    for (int m = 0; m < g->memberCount; m++)
        if (strcmp(g->members[m], name) == 0) return true;
    // Also the answer for an empty roster, so the first member keeps the first candidate drawn.
    return false;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

int ReadNameList(const char *path, char (*pool)[NAME_CAP]) {
    // Unlike FillPool this asks for neither the tidy-up nor the built-in names, and the shared
    // counts stay as they are. The caller's pool must have NAME_POOL_CAP rows: the parameter's
    // type fixes the width of a row but not their number.
    return ReadListEntries(path, pool, NAME_POOL_CAP, NAME_LINE_CAP, nullptr);
}

// The path picks the pool, the bytes are read into a scratch pool, and names and count are
// replaced together once at least one name was found. The new names take the place of the old
// ones; they are not merged.
bool NamePoolRead(const char *path, const char *data, size_t len) {
    // Compared character by character with the two path macros, so another spelling of the same
    // file, such as one with "./" in front, counts as another path.
    bool first = strcmp(path, PATH_FIRST_NAMES) == 0;
    // From here on, first being false means the last names; the two choices below depend on this
    // line having turned other paths away.
    if (!first && strcmp(path, PATH_LAST_NAMES) != 0) return true;
    // Static, to keep its 49152 bytes off the stack. All calls share it, so two of them must not
    // run at the same time, and rows past the current count may hold names of an earlier call.
    static char pool[NAME_POOL_CAP][NAME_CAP];
    // Read into the scratch pool because the number of names is known only afterwards; reading
    // straight into firstNames or lastNames could overwrite a pool that the next line wants to
    // keep.
    int n = ListEntriesRead(data, len, pool, NAME_POOL_CAP, NAME_LINE_CAP);
    // A count of 0 would make PopulateRoster leave every guild without members, so the names
    // already in memory stay in use instead.
    if (n <= 0) return true;
    // sizeof gives the whole array here, since pool is an array and not a pointer, and the target
    // has the same dimensions. Rows past n are copied as well, but the count hides them. That is
    // why the count must follow at once: if 300 names gave way to 20 and the count stayed at 300,
    // draws could land on rows 20 to 299.
    memcpy(first ? firstNames : lastNames, pool, sizeof pool);
    (first ? firstNameCount : lastNameCount) = n;
    return true;
}

// Has to run before the first PopulateRoster, which leaves rosters empty while either pool has no
// name.
void EnsureNamePool(void) {
    // The count comes from the same call that fills the rows, so the two cannot drift apart. Table
    // and table count have to be passed as a matching pair.
    firstNameCount = FillPool(PATH_FIRST_NAMES, "First Names", firstNames, defaultFirstNames, DEFAULT_FIRST_NAME_COUNT);
    // Each file is judged by itself: if this one yields no name, the built-in last names step in
    // while the first names read above stay.
    lastNameCount = FillPool(PATH_LAST_NAMES, "Last Names", lastNames, defaultLastNames, DEFAULT_LAST_NAME_COUNT);
}

// Each member gets a first and a last name drawn independently, redrawn while the full name is
// taken, up to ROSTER_TRIES draws. The full built-in tables give 409 * 428 = 175052 combinations
// for at most 50 members, so a second draw is rarely needed.
void PopulateRoster(Guild *g, int wanted) {
    // Cleared before the early returns below, so an empty pool or a wanted of 0 leaves the guild
    // with no members rather than its old ones. It also makes InRoster compare with the new
    // members alone.
    g->memberCount = 0;
    // Both parts are needed for a full name, and an empty pool has no row to draw.
    if (firstNameCount <= 0 || lastNameCount <= 0) return;
    // A negative wanted gives 8 plus a draw from 0 to 41, so 8 to 49. Otherwise the number is
    // taken up to the cap: 12 stays 12, and 200 becomes MAX_GUILD_MEMBERS. The cap limits how many
    // rows of g->members the loop below writes.
    int n = wanted < 0 ? 8 + RandomBelow(42) : (wanted > MAX_GUILD_MEMBERS ? MAX_GUILD_MEMBERS : wanted);
    // Only a wanted of 0 ends here: the negative case yields at least 8 and a positive one at
    // least 1.
    if (n <= 0) return;
    // Every round adds exactly one member, even when no unused name was found, so memberCount ends
    // at n.
    for (int m = 0; m < n; m++) {
        char cand[NAME_CAP];
        // Candidates 1 to 24 are kept only if the roster does not have them yet; the 25th is kept
        // regardless, which guarantees an end. With one first and one last name in the pools, the
        // first member takes draw 1 and each later one takes draw 25, all with the same name.
        for (int t = 1; t <= ROSTER_TRIES; t++) {
            // Both parts are drawn anew on each try. A name that stands in its pool twice is twice
            // as likely to come up.
            int fi = RandomBelow(firstNameCount);
            int li = RandomBelow(lastNameCount);
            // Two 47-character names cannot both fit: the candidate is cut, as a member name is.
            if (snprintf(cand, sizeof cand, "%s %s", firstNames[fi], lastNames[li]) < 0) cand[0] = 0;
            // The last try is tested first, which spares a roster scan whose answer would not
            // matter. InRoster gets the cut text, so two long names that differ only after the
            // 47th character count as the same.
            if (t == ROSTER_TRIES || !InRoster(g, cand)) break;
        }
        // memberCount equals m here and goes up with the write, so the next round's InRoster
        // already sees this member.
        safe_strncpy(g->members[g->memberCount++], cand, NAME_CAP);
    }
}
