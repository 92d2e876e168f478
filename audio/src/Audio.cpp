// Audio.cpp -- placeholder until the audio layer is written.
