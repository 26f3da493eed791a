/*
 * Answers the word-list questions GazetteerNameTagger asks while it walks over capitalised words:
 * given name, everyday word, title, company suffix, or start of a place. Lookups compare exact
 * text, so callers must pass lower-cased words without a possessive ending, as the tagger's
 * LowerWords does. The sets are built on first use and not changed afterwards, and their views
 * point at string literals, which live as long as the program. placeLength is the one lookup that
 * spans several words; it shares its first-word index with the tagger through mayStartLongerPlace.
 */
#include "app/dictation/text/NameGazetteer.h"

#include <string>
#include <unordered_set>

namespace orv {
namespace {

using WordSet = std::unordered_set<std::string_view>;

// A name that is also an everyday word must stand in commonWords() as well. If "will" were listed
// only here, the tagger would take the first word of "Will you come" for a person. Repeated
// entries do no harm, since a set keeps one of each.
const WordSet& givenNames() {
  static const WordSet names = {
      // Common given names of English-speaking countries, with frequent names from elsewhere.
      "aaron", "abby", "abigail", "adam", "adrian", "aidan", "aisha", "alan", "albert", "alex",
      "alexander", "alexandra", "alexis", "alice", "alicia", "alison", "amanda", "amelia", "amir",
      "amit", "amy", "ana", "andre", "andrea", "andrew", "andy", "angela", "anita", "ann", "anna",
      "anne", "annie", "anthony", "antonio", "anya", "arjun", "arthur", "ashley", "aubrey",
      "audrey", "ava", "barbara", "ben", "benjamin", "beth", "betty", "bianca", "blake", "bob",
      "brandon", "brenda", "brian", "bridget", "brittany", "bruce", "bryan", "caitlin", "caleb",
      "cameron", "carla", "carlos", "caroline", "carlo", "carmen", "catherine", "charles",
      "charlie", "charlotte", "chloe", "chris", "christina", "christine", "christopher", "claire",
      "clara", "claudia", "colin", "connor", "craig", "cynthia", "daniel", "danielle", "daniela",
      "dave", "david", "deborah", "debbie", "denise", "dennis", "derek", "diana", "diane", "diego",
      "dmitri", "dominic", "donna", "doris", "dorothy", "douglas", "dylan", "edward", "elena",
      "eli", "elijah", "elizabeth", "ella", "ellen", "ellie", "emily", "emma", "eric", "erin",
      "ethan", "eva", "evan", "evelyn", "fatima", "felix", "fiona", "francesca", "francis", "fred",
      "gabriel", "gabriela", "gareth", "gary", "gavin", "george", "georgia", "gerald", "gloria",
      "gordon", "greg", "gregory", "hannah", "harry", "hassan", "heather", "helen", "henry",
      "hiroshi", "hugo", "ian", "igor", "isaac", "isabel", "isabella", "ivan", "jacob", "jake",
      "james", "jamie", "jane", "janet", "jasmine", "jason", "javier", "jeff", "jeffrey",
      "jennifer", "jenny", "jeremy", "jerry", "jess", "jessica", "jim", "jimmy", "joan", "joe",
      "joel", "john", "johnny", "jon", "jonathan", "jordan", "jorge", "jose", "joseph", "josh",
      "joshua", "juan", "judith", "julia", "julie", "justin", "karen", "kate", "katherine",
      "kathleen", "kathy", "katie", "kayla", "keith", "kelly", "ken", "kenji", "kenneth", "kevin",
      "kim", "kyle", "laura", "lauren", "leah", "lee", "leo", "liam", "linda", "lisa", "logan",
      "louis", "louise", "lucas", "lucy", "luis", "luke", "lydia", "madison", "maria", "marie",
      "marco", "margaret", "maria", "mario", "marta", "martin", "mary", "mason", "matt", "matthew",
      "megan", "mei", "melissa", "mia", "michael", "michelle", "miguel", "mike", "mohammed",
      "mohammad", "muhammad", "monica", "nancy", "natalie", "nathan", "neil", "nicholas", "nick",
      "nicole", "nina", "noah", "olga", "oliver", "olivia", "omar", "oscar", "owen", "pablo",
      "pamela", "patricia", "patrick", "paul", "paula", "peter", "philip", "pierre", "priya",
      "rachel", "rahul", "ravi", "rebecca", "richard", "rick", "robert", "roberto", "ryan", "sadie",
      "sally", "sam", "samantha", "samuel", "sandra", "sara", "sarah", "scott", "sean", "sebastian",
      "sergei", "shannon", "sharon", "simon", "sofia", "sophia", "sophie", "stephanie", "stephen",
      "steve", "steven", "susan", "tanya", "thomas", "tim", "timothy", "tina", "tom", "tommy",
      "tony", "tyler", "valerie", "vanessa", "victor", "victoria", "vincent", "walter", "wei",
      "william", "yuki", "yusuf", "zach", "zoe",
      // Given names that are also everyday words: tagged only in context.
      "will", "may", "june", "april", "august", "mark", "bill", "grace", "hope", "rose", "jack",
      "pat", "art", "summer", "dawn", "rob", "sue", "faith", "joy", "ray", "don", "frank", "gene",
      "guy", "max", "miles", "jean", "penny", "sandy", "chase", "hunter", "drew", "lance", "dean",
      "carol", "ivy", "lily", "daisy", "holly", "ruby", "amber", "iris", "robin", "jay", "cliff",
      "glen", "wade", "reed", "angel", "heath", "ginger", "rich", "sonny", "sterling", "stone",
      "harper", "violet", "autumn", "river", "sky", "clay", "nat", "bob"};
  return names;
}

// Marks the given names that need context. At the start of a sentence "Grace" alone is not tagged,
// but "Grace Miller" is, because a capitalised word outside this list counts as a surname. "Grace
// May" at that position is not, since "may" is listed too. Inside a sentence, "ask Grace" is
// enough.
const WordSet& commonWords() {
  static const WordSet words = {
      "will",  "may",    "june",   "april",  "august", "mark",   "bill",  "grace", "hope",
      "rose",  "jack",   "pat",    "art",    "summer", "dawn",   "rob",   "sue",   "faith",
      "joy",   "ray",    "don",    "frank",  "gene",   "guy",    "max",   "miles", "jean",
      "penny", "sandy",  "chase",  "hunter", "drew",   "lance",  "dean",  "carol", "ivy",
      "lily",  "daisy",  "holly",  "ruby",   "amber",  "iris",   "robin", "jay",   "cliff",
      "glen",  "wade",   "reed",   "angel",  "heath",  "ginger", "rich",  "sonny", "sterling",
      "stone", "harper", "violet", "autumn", "river",  "sky",    "clay",  "nat",   "bob"};
  return words;
}

// Entries must be lower-case and have at most four words, because placeLength joins no more than
// that. The tagger tries places before given names, so adding a word that is also in givenNames(),
// such as "jordan" or "georgia", would turn it from a person into a place.
const WordSet& places() {
  // Single words and multi-word places joined by one blank.
  static const WordSet names = {
      "london",         "paris",         "berlin",         "madrid",        "rome",
      "milan",          "vienna",        "amsterdam",      "brussels",      "dublin",
      "edinburgh",      "glasgow",       "manchester",     "birmingham",    "liverpool",
      "leeds",          "bristol",       "oxford",         "cambridge",     "lisbon",
      "barcelona",      "munich",        "hamburg",        "zurich",        "geneva",
      "stockholm",      "oslo",          "copenhagen",     "helsinki",      "warsaw",
      "prague",         "budapest",      "athens",         "istanbul",      "moscow",
      "kyiv",           "cairo",         "nairobi",        "lagos",         "johannesburg",
      "dubai",          "mumbai",        "delhi",          "bangalore",     "singapore",
      "tokyo",          "osaka",         "seoul",          "beijing",       "shanghai",
      "sydney",         "melbourne",     "brisbane",       "perth",         "auckland",
      "wellington",     "toronto",       "vancouver",      "montreal",      "chicago",
      "boston",         "seattle",       "denver",         "austin",        "dallas",
      "houston",        "atlanta",       "miami",          "philadelphia",  "portland",
      "california",     "texas",         "florida",        "london",        "england",
      "scotland",       "wales",         "ireland",        "france",        "germany",
      "spain",          "italy",         "portugal",       "netherlands",   "belgium",
      "switzerland",    "austria",       "sweden",         "norway",        "denmark",
      "finland",        "poland",        "greece",         "turkey",        "russia",
      "ukraine",        "egypt",         "kenya",          "nigeria",       "india",
      "china",          "japan",         "korea",          "australia",     "canada",
      "mexico",         "brazil",        "argentina",      "chile",         "europe",
      "asia",           "africa",        "america",        "new york",      "new zealand",
      "los angeles",    "san francisco", "san diego",      "las vegas",     "hong kong",
      "new jersey",     "south africa",  "united kingdom", "united states", "new york city",
      "rio de janeiro", "buenos aires",  "cape town",      "tel aviv",      "kuala lumpur",
      "sri lanka",      "saudi arabia"};
  return names;
}

} // namespace

bool NameGazetteer::isGivenName(std::string_view word) {
  return givenNames().count(word) > 0;
}

bool NameGazetteer::isCommonWord(std::string_view word) {
  return commonWords().count(word) > 0;
}

// After a capitalised title in the same sentence, the tagger accepts a capitalised word as a
// personal name even if no list knows it, as in "Mrs Okafor". Adding an everyday word here would
// therefore tag whatever capitalised word follows it.
bool NameGazetteer::isTitle(std::string_view word) {
  static const WordSet titles = {"mr",        "mrs", "ms",   "miss", "dr",   "prof",
                                 "professor", "sir", "dame", "lady", "lord", "madam"};
  return titles.count(word) > 0;
}

// The tagger asks this about the word following a capitalised one, and a hit marks both tokens as
// an organisation. It comes before the given-name rules, so "Grace Ltd" is a company and not a
// person.
bool NameGazetteer::isCompanySuffix(std::string_view word) {
  static const WordSet suffixes = {"inc",          "ltd",         "llc", "plc", "corp",
                                   "gmbh",         "ag",          "bv",  "co",  "limited",
                                   "incorporated", "corporation", "pty"};
  return suffixes.count(word) > 0;
}

// Tells whether looking at more than one word can pay off: true for "new" or "rio", false for
// "paris". The tagger uses it to decide between fetching four words and fetching one.
bool NameGazetteer::mayStartLongerPlace(std::string_view word) {
  // Derived from places(), so a new multi-word place needs no second entry here. The stored views
  // are slices of the literals and stay valid.
  static const WordSet firstWords = [] {
    WordSet out;
    for (std::string_view place : places())
      if (auto blank = place.find(' '); blank != std::string_view::npos)
        out.insert(place.substr(0, blank));
    return out;
  }();
  return firstWords.count(word) > 0;
}

// Returns how many of the leading words form the longest known place, or 0 if none do. The tagger
// marks that many tokens and skips past them, so "York" in "New York" is not examined again.
std::size_t NameGazetteer::placeLength(const std::string_view* words, std::size_t available) {
  // A word that starts no longer place needs a single lookup. Testing the count first also means
  // that words[0] is not read when no words are available.
  if (available > 1 && !mayStartLongerPlace(words[0]))
    available = 1;
  std::string joined;
  std::size_t best = 0;
  // A miss must not end the loop: "rio" and "rio de" are not places, yet "rio de janeiro" is and
  // gives 3. A later hit replaces an earlier one, so for "new york city hall" the best length goes
  // from 2 to 3 and stays there when the fourth word fails.
  for (std::size_t n = 1; n <= 4 && n <= available; ++n) {
    // Joins with exactly one blank, the form in which places() stores its entries.
    if (n > 1)
      joined += ' ';
    joined.append(words[n - 1]);
    if (places().count(joined))
      best = n;
  }
  return best;
}

} // namespace orv
