#pragma once
// Sensor columns of the daily data log, after the date, time and value columns; each begins
// with ";".

namespace vkd_messages {

inline constexpr const char* cols_rc =
    ";S1_RC;S1_RU;S1_CV;S1_Q;S1_E_S_Amp;S2_RC;S2_RU;S2_CV;S2_Q;S2_E_S_Amp;S3_RC;S3_RU;S3_CV;S3_Q;"
    "S3_E_S_Amp";
inline constexpr const char* cols_ras = ";S1_R;S1_A;S1_S;S2_R;S2_A;S2_S;S3_R;S3_A;S3_S";
inline constexpr const char* cols_vm = ";S1_VM;S1_VC;S1_Q;S1_E_S;S1_A_B_Amp";
inline constexpr const char* cols_current =
    ";S1_Q;S1_QQ;S1_D;S1_QD;S1_VM;S1_VC;S1_QV;S1_TR;S1_EQ_ED_N;S1_EV_S;S1_A_B_Amp;I_In[mA];"
    "I_In_Factor";
inline constexpr const char* cols_noise = ";S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise";

}  // namespace vkd_messages
