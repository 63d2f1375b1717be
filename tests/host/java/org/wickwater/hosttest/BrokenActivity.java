package org.wickwater.hosttest;

import android.app.Activity;
import org.wickwater.engine.WickwaterPlayer;

/** A host whose ad network throws, and that lacks the toast method altogether. */
public class BrokenActivity extends Activity {
    public static BrokenActivity install() {
        BrokenActivity activity = new BrokenActivity();
        WickwaterPlayer.currentActivity = activity;
        return activity;
    }

    public boolean isAdsLoadFinish() {
        throw new IllegalStateException("ad network down");
    }

    public void showInterAd(int placement) {
        throw new IllegalStateException("ad network down");
    }

    public boolean isRewardAdsReady() {
        throw new IllegalStateException("ad network down");
    }

    public void showVideoAd(int placement) {
        throw new IllegalStateException("ad network down");
    }

    public int callbackAds() {
        throw new IllegalStateException("ad network down");
    }

    public int getUserFrom() {
        throw new IllegalStateException("no user source");
    }
}
