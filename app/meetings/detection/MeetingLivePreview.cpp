#include "app/meetings/detection/MeetingLivePreview.h"

#include "base/Crypto.h"

namespace orv {

void MeetingLivePreview::stop() {
  active = false;
  for (auto* channel : {&you, &them}) {
    if (!*channel)
      continue;
    Channel& c = **channel;
    c.generation = Crypto::randomUUID();
    if (c.request)
      c.request->endAudio();
    if (c.task)
      c.task->cancel();
    c.request.reset();
    c.task.reset();
  }
  you.reset();
  them.reset();
}

} // namespace orv
