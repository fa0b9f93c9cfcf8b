#!/usr/bin/env bash
# Makes the small AVI files of tests/data/real with the real writers that
# Debian packages, and lists in tests/data/real/SOURCES.txt the command that
# made each. The tests read the kept files and need none of the writers;
# run this only to make the files anew:   scripts/make-real-avis.sh [NAME...]
# With names, only those files are made again, and the others kept.
# Each file holds a few frames of 176x160 or smaller.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh ffmpeg gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  gstreamer1.0-plugins-ugly gstreamer1.0-libav mencoder vlc-bin vlc-plugin-base python3-opencv
out=tests/data/real
mkdir -p "$out"
only=("$@")
[ ${#only[@]} -gt 0 ] || rm -f "$out"/*.avi
# Whether NAME is to be made.
wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local name
  for name in "${only[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}
work=$(mktemp -d)
# VLC, run as nobody below, writes here too.
chmod 1777 "$work"
trap 'rm -rf "$work"' EXIT
sources="$out/SOURCES.txt"
if [ ${#only[@]} -eq 0 ] || [ ! -f "$sources" ]; then
  {
    echo "How each file here was made (scripts/make-real-avis.sh). SRC is a two-frame"
    echo "160x120 clip, MS MPEG-4 V3 with 8-bit PCM sound, made by ffmpeg first; YUV144 and"
    echo "YUV120 are three frames of ffmpeg's testsrc2 at 176x144 and 160x120, in FFV1."
    echo
  } >"$sources"
fi

# make NAME COMMAND...: runs the command, which writes $work/NAME, keeps the
# file and notes the command in place of any earlier note of it.
make() {
  local name=$1
  shift
  wanted "$name" || return 0
  "$@" >/dev/null 2>&1 </dev/null || { echo "make-real-avis: $name failed: $*" >&2; return 1; }
  # An earlier note of the file, and the lines that continue it, go.
  awk -v name="$name" 'index($0, name ": ") == 1 {skip = 1; next} /^[^ ]*\.avi: / {skip = 0} !skip' \
    "$sources" >"$work/sources" && cat "$work/sources" >"$sources"
  cp "$work/$name" "$out/$name"
  echo "$name: $*" | sed -e "s|$work/||g" -e 's/^\([^:]*\): vlc_as_nobody/\1: runuser -u nobody -- cvlc -q --no-interact/' \
    >>"$sources"
}

ff=(ffmpeg -v error -y)
video=(-f lavfi -i "testsrc=size=160x120:rate=25")
sound=(-f lavfi -i "sine=frequency=440:sample_rate=8000")
two=(-frames:v 2 -t 0.08)
"${ff[@]}" "${video[@]}" "${sound[@]}" "${two[@]}" -c:v msmpeg4 -c:a pcm_u8 "$work/SRC.avi"

# ffmpeg: its own upper-case tags, lower-case ones asked for, audio first,
# two video streams of two families, a header written through a pipe.
make ffmpeg-mp43.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v msmpeg4 "$work/ffmpeg-mp43.avi"
make ffmpeg-mp42.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v msmpeg4v2 "$work/ffmpeg-mp42.avi"
make ffmpeg-div3-lower.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v msmpeg4 -vtag div3 "$work/ffmpeg-div3-lower.avi"
make ffmpeg-div4.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v msmpeg4 -vtag DIV4 "$work/ffmpeg-div4.avi"
make ffmpeg-audio-first.avi "${ff[@]}" "${video[@]}" "${sound[@]}" "${two[@]}" -map 1:a -map 0:v \
  -c:v msmpeg4 -vtag DIV3 -c:a pcm_u8 "$work/ffmpeg-audio-first.avi"
make ffmpeg-two-video.avi "${ff[@]}" "${video[@]}" "${two[@]}" -map 0:v -map 0:v -c:v:0 msmpeg4 \
  -c:v:1 msmpeg4v2 "$work/ffmpeg-two-video.avi"
make ffmpeg-two-video-same.avi "${ff[@]}" "${video[@]}" "${two[@]}" -map 0:v -map 0:v -c:v msmpeg4 \
  -vtag div3 "$work/ffmpeg-two-video-same.avi"
make ffmpeg-pipe.avi sh -c "${ff[*]} -f lavfi -i testsrc=size=160x120:rate=25 ${two[*]} -c:v msmpeg4v2 -f avi pipe:1 | cat >$work/ffmpeg-pipe.avi"

# GStreamer's avimux, with the libav encoders; it writes "vprp" chunks, and
# puts the video stream first whatever the order of its pads.
gst=(gst-launch-1.0 -q)
make gst-mp43.avi "${gst[@]}" videotestsrc num-buffers=2 ! video/x-raw,width=160,height=120 ! avenc_msmpeg4 \
  ! avimux ! filesink location="$work/gst-mp43.avi"
make gst-mp42-sound.avi "${gst[@]}" avimux name=mux ! filesink location="$work/gst-mp42-sound.avi" \
  audiotestsrc num-buffers=2 samplesperbuffer=320 ! audio/x-raw,format=U8,rate=8000,channels=1 ! mux. \
  videotestsrc num-buffers=2 ! video/x-raw,width=160,height=120 ! avenc_msmpeg4v2 ! mux.

# MEncoder, from the source clip.
make mencoder-mp42.avi mencoder "$work/SRC.avi" -really-quiet -nosound -ovc lavc -lavcopts vcodec=msmpeg4v2 \
  -o "$work/mencoder-mp42.avi"
make mencoder-div3.avi mencoder "$work/SRC.avi" -really-quiet -oac pcm -ovc lavc -lavcopts vcodec=msmpeg4 \
  -ffourcc div3 -o "$work/mencoder-div3.avi"

# VLC refuses to run as root; it runs as nobody. It writes the audio stream
# first and the handler code byte-reversed.
vlc_as_nobody() {
  runuser -u nobody -- env HOME="$work" cvlc -q --no-interact "$@" vlc://quit
}
make vlc-div3.avi vlc_as_nobody "$work/SRC.avi" \
  --sout "#transcode{vcodec=DIV3,acodec=s16l}:std{access=file,mux=avi,dst=$work/vlc-div3.avi}"
make vlc-mp42.avi vlc_as_nobody "$work/SRC.avi" \
  --sout "#transcode{vcodec=mp42,acodec=none}:std{access=file,mux=avi,dst=$work/vlc-mp42.avi}"
# From a YUV source VLC declares the picture's height rounded up to a
# multiple of 32: 120 as 128, which codes as many rows of macroblocks (16),
# and 144 as 160, a row more than its stream codes, so that decoders stumble
# at the start of the last row.
"${ff[@]}" -f lavfi -i "testsrc2=size=176x144:rate=25" -frames:v 3 -c:v ffv1 "$work/YUV144.mkv"
"${ff[@]}" -f lavfi -i "testsrc2=size=160x120:rate=25" -frames:v 3 -c:v ffv1 "$work/YUV120.mkv"
for v in div2 div3; do
  make "vlc-$v-taller.avi" vlc_as_nobody "$work/YUV144.mkv" \
    --sout "#transcode{vcodec=${v^^},acodec=none}:std{access=file,mux=avi,dst=$work/vlc-$v-taller.avi}"
  make "vlc-$v-yuv.avi" vlc_as_nobody "$work/YUV120.mkv" \
    --sout "#transcode{vcodec=${v^^},acodec=none}:std{access=file,mux=avi,dst=$work/vlc-$v-yuv.avi}"
done

# OpenCV's VideoWriter.
make opencv-div3.avi /usr/bin/python3 -c "
import cv2, numpy
w = cv2.VideoWriter('$work/opencv-div3.avi', cv2.VideoWriter_fourcc(*'DIV3'), 25, (160, 120))
for i in range(2): w.write(numpy.full((120, 160, 3), 40 * i, numpy.uint8))
w.release()"

# MPEG-4 Part 2 and H.264 as today's writers put them: ffmpeg's libxvid,
# its own mpeg4 encoder under its own code and as DivX 4 and DivX 5 would
# declare it, and libx264; MEncoder's own muxer with Xvid, x264 and lavc;
# GStreamer's avimux.
make ffmpeg-xvid.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v libxvid "$work/ffmpeg-xvid.avi"
make ffmpeg-fmp4.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v mpeg4 "$work/ffmpeg-fmp4.avi"
make ffmpeg-dx50.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v mpeg4 -vtag DX50 "$work/ffmpeg-dx50.avi"
make ffmpeg-divx.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v mpeg4 -vtag DIVX "$work/ffmpeg-divx.avi"
make ffmpeg-h264.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v libx264 -pix_fmt yuv420p "$work/ffmpeg-h264.avi"
make mencoder-xvid.avi mencoder "$work/SRC.avi" -really-quiet -nosound -ovc xvid -xvidencopts bitrate=200 \
  -o "$work/mencoder-xvid.avi"
make mencoder-x264.avi mencoder "$work/SRC.avi" -really-quiet -nosound -ovc x264 -o "$work/mencoder-x264.avi"
make mencoder-fmp4.avi mencoder "$work/SRC.avi" -really-quiet -nosound -ovc lavc -lavcopts vcodec=mpeg4 \
  -o "$work/mencoder-fmp4.avi"
make gst-mpeg4.avi "${gst[@]}" videotestsrc num-buffers=2 ! video/x-raw,width=160,height=120 ! avenc_mpeg4 \
  ! avimux ! filesink location="$work/gst-mpeg4.avi"
make gst-h264.avi "${gst[@]}" videotestsrc num-buffers=2 ! video/x-raw,width=160,height=120 ! x264enc \
  ! avimux ! filesink location="$work/gst-h264.avi"

# What MPEG-4 Part 2 streams state in their first frame that players may
# refuse: libxvid with GMC, quarter-pixel motion and B-frames (a packed
# bitstream), ffmpeg's mpeg4 with quarter-pixel motion and interlaced.
three=(-frames:v 3)
make ffmpeg-xvid-gmc-qpel-packed.avi "${ff[@]}" "${video[@]}" "${three[@]}" -c:v libxvid -gmc 1 -flags +qpel \
  -bf 2 "$work/ffmpeg-xvid-gmc-qpel-packed.avi"
make ffmpeg-mpeg4-qpel.avi "${ff[@]}" "${video[@]}" "${three[@]}" -c:v mpeg4 -flags +qpel "$work/ffmpeg-mpeg4-qpel.avi"
make ffmpeg-mpeg4-interlaced.avi "${ff[@]}" "${video[@]}" "${three[@]}" -c:v mpeg4 -flags +ildct+ilme \
  "$work/ffmpeg-mpeg4-interlaced.avi"
# ffmpeg's mpeg4 bit for bit, which names no writer (no "Lavc" user data),
# and libx264 interlaced (MBAFF), which its SPS says.
make ffmpeg-mpeg4-bitexact.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v mpeg4 -flags +bitexact \
  "$work/ffmpeg-mpeg4-bitexact.avi"
make ffmpeg-h264-interlaced.avi "${ff[@]}" "${video[@]}" "${two[@]}" -c:v libx264 -pix_fmt yuv420p -flags +ildct \
  "$work/ffmpeg-h264-interlaced.avi"

[ ${#only[@]} -eq 0 ] || { ls -l "$out"; exit 0; }

# An OpenDML file: over 1 GiB, so a second RIFF "AVIX" follows and the header
# list holds an "odml" list and super indexes ("indx"). Only its first
# 16 KiB are kept; the header list ends well within them.
# Ten seconds of noise, which msmpeg4 cannot squeeze, copied over and over.
"${ff[@]}" -f lavfi -i "testsrc=size=640x480:rate=25,noise=alls=100:allf=t" -frames:v 250 -c:v msmpeg4 \
  -q:v 1 "$work/noise.avi"
"${ff[@]}" -stream_loop 16 -i "$work/noise.avi" -c copy -vtag DIV3 "$work/big.avi"
head -c 16384 "$work/big.avi" >"$out/ffmpeg-opendml-head.avi"
echo "ffmpeg-opendml-head.avi: the first 16 KiB of a $(stat -c %s "$work/big.avi")-byte file made by:" \
  "ffmpeg -f lavfi -i testsrc=size=640x480:rate=25,noise=alls=100:allf=t -frames:v 250 -c:v msmpeg4" \
  "-q:v 1 noise.avi; ffmpeg -stream_loop 16 -i noise.avi -c copy -vtag DIV3 big.avi" >>"$sources"
rm -f "$work/big.avi" "$work/noise.avi"

ls -l "$out"
