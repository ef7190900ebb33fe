#pragma once

// The game's whole contact with the host activity. Every call is looked up by class path,
// method name and signature at the moment it is made; a missing one does nothing.
class demoClass {
public:
    demoClass() = delete;

    static void getInstance();
    static void LuneskPromotion_ShowMoreButton();
    static void LuneskPromotion_HideMoreButton();
    static void LuneskPromotion_ShowHomeScreenPopup(bool on);
    static void My_LanguageCodeIs(int index);
    static void Open_Share_Sheet();
    static void ShowFullScreenAd();

    static void Show_Banner();
    static void Hide_Banner();
    static void setMultiTouchOn(bool on);
    static void ShowAdColonyAd();
    static void saveToGallry(const char* path);
    static bool isAdcolonyAdAvailable();
    static void LoadLuneskPromotion() {}
    static void Initialize_AdmobBanner() {}
    static void StartAnimation() {}
    static void StopAnimation() {}
    static void ConfigureAdColony() {}
    static bool isAdVisible() { return false; }
    static bool isValidForAdColonyAd() { return false; }
    static bool CheckInternetConnection() { return false; }
    static bool isGameAvailable(const char*) { return false; }

    // The banner-scale step of the host's scale callback: pins the running scene at its top
    // edge and shrinks it vertically to ScalePixels per cent.
    static void ScaleMyView_Global();

    static constexpr const char* kActivityClass = "org/vantor/cpp/AppActivity";
    static constexpr const char* kActivitySignature = "()Lorg/vantor/cpp/AppActivity;";
    static constexpr const char* kBridgeClass = "com/brimvale/vantor/jni/AndroidJNI";
    static constexpr const char* kEngineActivityClass = "org/vantor/lib/VantorActivity";
    static constexpr const char* kGLViewClass = "org/vantor/lib/VantorGLSurfaceView";
    static constexpr const char* kAdActivityClass = "org/vantor/lib/XXXActivityWithoutMoreRate";
    static constexpr const char* kStringSignature = "(Ljava/lang/String;)V";
    static constexpr const char* kVoidSignature = "()V";
    static constexpr const char* kShareFile = "Image_Save.png";
};
