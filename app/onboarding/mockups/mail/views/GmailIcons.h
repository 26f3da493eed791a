/*
 * Holds the mail screen's icon shapes as SVG path strings known at compile time.
 * `GmailGlyph::fill` turns a string into a painter path and fills it with one brush, so thin parts
 * such as rings and chevrons are written as closed areas, not strokes. Where one subpath lies
 * inside another, the same direction keeps the area filled and the opposite one cuts it out, so
 * reversing an inner subpath fills or opens a hole.
 */
#pragma once

namespace orv {

// Path data of the mail mock-up's icons, each in a 24 × 24 box and drawn with the non-zero
// rule: solid parts run clockwise, holes counter-clockwise.
struct GmailIcons {
  // After z the current point is the start of the closed subpath, so each m steps from bar to bar:
  // from 3,18 a step of 0,-5 gives 3,13, then 0,-7 gives 3,6.
  static constexpr const char* menu = "M3 18h18v-2H3v2zm0-5h18v-2H3v2zm0-7v2h18V6H3z";
  static constexpr const char* spark =
      "M12 2c0 5.52 4.48 10 10 10-5.52 0-10 4.48-10 10 0-5.52-4.48-10-10-10 5.52 0 10-4.48 10-10z";
  static constexpr const char* minimise = "M6 19h12v2H6z";
  static constexpr const char* dropDown = "M7 10l5 5 5-5z";
  // The first literal is a ring about 10,10: radius 6.5 clockwise, then 4.5 counter-clockwise to
  // open it. The handle starts at the ring's outer edge.
  static constexpr const char* magnifier =
      "M10 3.5a6.5 6.5 0 1 1 0 13a6.5 6.5 0 1 1 0-13zM10 5.5a4.5 4.5 0 1 0 0 9a4.5 4.5 0 1 0 0-9z"
      "M13.9 15.3l1.4-1.4 5.9 5.9-1.4 1.4z";
  // The knobs cross their bars; both run clockwise, so the crossings count 2 and stay filled.
  static constexpr const char* filterSliders =
      "M3 5h18v2H3zM14 3h2v6h-2zM3 11h18v2H3zM7 9h2v6H7zM3 17h18v2H3zM16 15h2v6h-2z";
  static constexpr const char* help =
      "M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM12 4a8 8 0 1 0 0 16a8 8 0 1 0 0-16z"
      "M9 9.5a3 3 0 0 1 6 0c0 1.8-2 2.2-2 3.5v.5h-2v-.5c0-2 2-2.3 2-3.5a1 1 0 0 0-2 0z"
      "M11 15.5h2v2h-2z";
  // Number pairs after the first L continue as lines. The trailing spaces keep the numbers of
  // neighbouring literals apart once they are joined. This outline has no hole of its own.
  static constexpr const char* gearOutline =
      "M9.54 5.23L10.17 2.58 13.83 2.58 14.46 5.23 16.63 6.48 19.25 5.7 21.08 8.87 19.09 10.75 "
      "19.09 13.25 21.08 15.13 19.25 18.3 16.63 17.52 14.46 18.77 13.83 21.42 10.17 21.42 9.54 "
      "18.77 7.37 17.52 4.75 18.3 2.92 15.13 4.91 13.25 4.91 10.75 2.92 8.87 4.75 5.7 7.37 6.48z";
  // Clockwise like the gear's outline, so in one path with it the hub would be filled, not cut
  // out. It needs a fill of its own to show.
  static constexpr const char* gearHub = "M12 9a3 3 0 1 1 0 6a3 3 0 1 1 0-6z";
  static constexpr const char* pencil =
      "M3.5 20.5l1-4.2 10.6-10.6 3.2 3.2L7.7 19.5z"
      "M16.2 4.6l1.3-1.3a1.2 1.2 0 0 1 1.7 0l1.5 1.5a1.2 1.2 0 0 1 0 1.7l-1.3 1.3z";
  static constexpr const char* inboxTray =
      "M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z"
      "M5 5v9h4a3 3 0 0 0 6 0h4V5z";
  static constexpr const char* star =
      "M12 2.8L14.41 9.28 21.32 9.57 15.9 13.87 17.76 20.53 12 16.7 6.24 20.53 8.1 13.87 2.68 "
      "9.57 9.59 9.28z";
  // The same star as above, then a smaller one traced the other way, which leaves only the rim
  // filled. A change to the outer points belongs in both strings.
  static constexpr const char* starOutline =
      "M12 2.8L14.41 9.28 21.32 9.57 15.9 13.87 17.76 20.53 12 16.7 6.24 20.53 8.1 13.87 2.68 "
      "9.57 9.59 9.28zM12 6L10.38 10.38 5.72 10.56 9.38 13.45 8.12 17.94 12 15.35 15.88 17.94 "
      "14.62 13.45 18.28 10.56 13.62 10.38z";
  static constexpr const char* clock =
      "M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM12 4a8 8 0 1 0 0 16a8 8 0 1 0 0-16z"
      "M11 7h1.5v5.2l4.5 2.7-.75 1.23L11 13z";
  static constexpr const char* paperPlane = "M3 4l18 8-18 8v-6.5l8-1.5-8-1.5z";
  static constexpr const char* document =
      "M6 2h8l6 6v12a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2zM6 4v16h12V9h-5V4z";
  static constexpr const char* shoppingBag =
      "M5 7h14l1 14H4zM6 9l-.8 10h13.6L18 9zM8 7a4 4 0 0 1 8 0h-2a2 2 0 0 0-4 0z";
  static constexpr const char* chevronDown = "M7.4 8.6L12 13.2l4.6-4.6L18 10l-6 6-6-6z";
  static constexpr const char* chevronLeft = "M15.4 7.4L10.8 12l4.6 4.6L14 18l-6-6 6-6z";
  static constexpr const char* chevronRight = "M8.6 16.6l4.6-4.6-4.6-4.6L10 6l6 6-6 6z";
  static constexpr const char* plus = "M11 5h2v6h6v2h-6v6h-2v-6H5v-2h6z";
  static constexpr const char* labelTag = "M3 6a2 2 0 0 1 2-2h11l5 8-5 8H5a2 2 0 0 1-2-2z";
  static constexpr const char* close =
      "M6.4 5L12 10.6 17.6 5 19 6.4 13.4 12 19 17.6 17.6 19 12 13.4 6.4 19 5 17.6 10.6 12 5 6.4z";
  static constexpr const char* openFull =
      "M14 3h7v7h-2V6.4l-4.3 4.3-1.4-1.4L17.6 5H14zM10 21H3v-7h2v3.6l4.3-4.3 1.4 1.4L6.4 19H10z";
  static constexpr const char* paperClip = "M12 3a4 4 0 0 1 4 4v10a4 4 0 0 1-8 0V7a4 4 0 0 1 4-4z"
                                           "M12 4.8a2.2 2.2 0 0 0-2.2 2.2v10a2.2 2.2 0 0 0 4.4 "
                                           "0V7A2.2 2.2 0 0 0 12 4.8zM11.3 8h1.4v7h-1.4z";
  static constexpr const char* link =
      "M7 8h4v2H7a2 2 0 0 0 0 4h4v2H7a4 4 0 0 1 0-8zM13 8h4a4 4 0 0 1 0 8h-4v-2h4a2 2 0 0 0 0-4h-4z"
      "M8 11h8v2H8z";
  // Inside the ring the two circles cancel, 1 - 1 = 0; the eyes and the mouth run clockwise and
  // bring the count back to 1, so they show.
  static constexpr const char* smile =
      "M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM12 4a8 8 0 1 0 0 16a8 8 0 1 0 0-16z"
      "M9 8.5a1.5 1.5 0 1 1 0 3a1.5 1.5 0 1 1 0-3zM15 8.5a1.5 1.5 0 1 1 0 3a1.5 1.5 0 1 1 0-3z"
      "M7.5 14h9a4.5 4.5 0 0 1-9 0z";
  static constexpr const char* drive = "M8.3 3h7.4l6.3 11-3.7 6.5H5.7L2 14zM12 6.8l-4.6 8h9.2z";
  static constexpr const char* picture =
      "M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zM5 5v14h14V5z"
      "M6.5 17.5l3.5-4.5 2.5 3 3.5-4.5 1.5 2v4z";
  static constexpr const char* padlock =
      "M6 10h12a1 1 0 0 1 1 1v9a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1v-9a1 1 0 0 1 1-1z"
      "M8 10V7a4 4 0 0 1 8 0v3h-2V7a2 2 0 0 0-4 0v3zM12 14a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3z";
  static constexpr const char* moreVertical =
      "M12 4a2 2 0 1 1 0 4a2 2 0 1 1 0-4zm0 6a2 2 0 1 1 0 4a2 2 0 1 1 0-4zm0 6a2 2 0 1 1 0 4a2 2 "
      "0 1 1 0-4z";
  static constexpr const char* trash =
      "M9 3h6v1h5v2H4V4h5zM6 7h12l-1 13a1 1 0 0 1-1 1H8a1 1 0 0 1-1-1zM8 9l.8 10h6.4L16 9z";
  static constexpr const char* checkbox =
      "M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zM5 5v14h14V5z";
  // One contour: an arc of radius 8 out and one of radius 6 back, so the ring is 2 thick without a
  // hole subpath.
  static constexpr const char* refresh =
      "M12 4a8 8 0 1 0 7.75 10h-2.1A6 6 0 1 1 12 6a6 6 0 0 1 4.2 1.8L13 11h7V4l-2.35 2.35A8 8 0 0 "
      "0 12 4z";
  static constexpr const char* tag =
      "M3 5a2 2 0 0 1 2-2h6.2l9.4 9.4a1.5 1.5 0 0 1 0 2.1l-6.1 6.1a1.5 1.5 0 0 1-2.1 0L3 11.2z"
      "M7.5 6a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3z";
  static constexpr const char* people =
      "M9 5a3 3 0 1 1 0 6a3 3 0 1 1 0-6zM2 19v-1c0-2.5 4-4 7-4s7 1.5 7 4v1z"
      "M16.5 6a2.5 2.5 0 1 1 0 5a2.5 2.5 0 1 1 0-5z"
      "M17 13.2c2.6.3 5 1.5 5 3.8v2h-4.5v-1c0-1.8-.9-3.3-2.6-4.5z";
  static constexpr const char* info =
      "M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM12 4a8 8 0 1 0 0 16a8 8 0 1 0 0-16z"
      "M11 10h2v7h-2zM11 7h2v2h-2z";
  // The logo's three parts in its 176 × 139 box at (8, 27): the two posts and the flap.
  static constexpr const char* logoRightPost =
      "M146 44h38v110a12 12 0 0 1-12 12h-20a6 6 0 0 1-6-6z";
  static constexpr const char* logoLeftPost = "M8 44h38v116a6 6 0 0 1-6 6h-20a12 12 0 0 1-12-12z";
  // The side lobes are half circles of radius 19 whose tops reach 46 - 19 = 27, the top of the
  // logo's box; the posts end at its bottom, 27 + 139 = 166.
  static constexpr const char* logoFlap =
      "M8 46a19 19 0 0 1 38 0L96 78.18 146 46a19 19 0 0 1 38 0L108 117.5Q96 128 84 117.5z";
};

} // namespace orv
