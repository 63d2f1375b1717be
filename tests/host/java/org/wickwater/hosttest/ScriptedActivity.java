package org.wickwater.hosttest;

import android.app.Activity;
import java.util.ArrayList;
import java.util.List;
import org.wickwater.engine.WickwaterPlayer;

/**
 * Plays the host activity: whether ads are ready, scripted answers of callbackAds and getUserFrom, and a
 * record of the calls that change something.
 */
public class ScriptedActivity extends Activity {
    public boolean adsLoaded;
    public boolean rewardReady;
    private final Script callbacks = new Script("0");
    private final Script userFrom = new Script("-1");
    private final List<String> calls = new ArrayList<>();
    private int callbackPolls;

    /** Makes a fresh activity the player's current one. */
    public static ScriptedActivity install() {
        ScriptedActivity activity = new ScriptedActivity();
        WickwaterPlayer.currentActivity = activity;
        return activity;
    }

    public void scriptCallbacks(String script) {
        callbacks.set(script);
    }

    public void scriptUserFrom(String script) {
        userFrom.set(script);
    }

    public String calls() {
        return String.join("; ", calls);
    }

    public int callbackPolls() {
        return callbackPolls;
    }

    public boolean isAdsLoadFinish() {
        return adsLoaded;
    }

    public void showInterAd(int placement) {
        calls.add("showInterAd " + placement);
    }

    public boolean isRewardAdsReady() {
        return rewardReady;
    }

    public void showVideoAd(int placement) {
        calls.add("showVideoAd " + placement);
    }

    public int callbackAds() {
        ++callbackPolls;
        return callbacks.next();
    }

    public int getUserFrom() {
        return userFrom.next();
    }

    public void showToast(String text) {
        StringBuilder shown = new StringBuilder();
        text.codePoints().forEach(c -> {
            if (c < 0x80) shown.append((char) c);
            else shown.append(String.format("<U+%04X>", c));
        });
        calls.add("showToast " + shown + " (" + text.length() + " chars)");
    }

    public void vibrate(int milliseconds) {
        calls.add("vibrate " + milliseconds);
    }

    /** Answers in turn: "5*50 3" is 5 for fifty calls, then 3 for ever after. */
    static final class Script {
        private int[] values;
        private int[] counts;
        private int index;
        private int used;

        Script(String script) {
            set(script);
        }

        void set(String script) {
            String[] parts = script.trim().split("\\s+");
            values = new int[parts.length];
            counts = new int[parts.length];
            for (int i = 0; i < parts.length; ++i) {
                String[] p = parts[i].split("\\*");
                values[i] = Integer.parseInt(p[0]);
                counts[i] = p.length > 1 ? Integer.parseInt(p[1]) : 1;
            }
            index = 0;
            used = 0;
        }

        int next() {
            int value = values[index];
            if (index < values.length - 1 && ++used >= counts[index]) {
                ++index;
                used = 0;
            }
            return value;
        }
    }
}
